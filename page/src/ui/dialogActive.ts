// Whether the dialog around a component is the top one of the stack.
import { createContext, useContext } from 'react';

/** True outside any dialog, so shared controls work anywhere. */
export const DialogActiveContext = createContext(true);

export function useDialogActive(): boolean {
  return useContext(DialogActiveContext);
}
