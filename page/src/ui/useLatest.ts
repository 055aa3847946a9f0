import { useLayoutEffect, useRef, type RefObject } from 'react';

/**
 * A ref that holds `value` as of the last commit, for listeners registered
 * once. It is set in the commit itself: after an update from a host event the
 * web view may hand over a key press before React runs its passive effects,
 * and the key must be judged by what the page shows.
 */
export function useLatest<T>(value: T): RefObject<T> {
  const latest = useRef(value);
  useLayoutEffect(() => {
    latest.current = value;
  });
  return latest;
}
