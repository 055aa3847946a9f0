import type { ReactNode } from 'react';
import { Icon } from './Icon';

export function ErrorBox({ children }: { children?: ReactNode }) {
  return (
    <div className="err-box" role="alert">
      <Icon name="alert" size={16} />
      <div>{children}</div>
    </div>
  );
}
