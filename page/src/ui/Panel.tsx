import type { HTMLAttributes } from 'react';

/** A bordered box whose contents may be placed against it. */
export function Panel({ className, children, ...rest }: HTMLAttributes<HTMLDivElement>) {
  return (
    <div className={className ? `panel ${className}` : 'panel'} {...rest}>
      {children}
    </div>
  );
}
