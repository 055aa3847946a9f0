// The live preview behind the parameter fields: one request per parameter
// key, and only the answer for the latest key is shown.
import type { ParamsDto, Preview } from '../../host/types';

export interface PreviewFeed {
  /** The fields now hold this parameter set (null while one is empty). */
  want(p: ParamsDto | null): void;
  /** The dialog went away: no answer is shown any more. */
  close(): void;
}

/** `show` gets each answer with the parameters it was asked for, or null, null when the preview is dropped. */
export function previewFeed(
  ask: (p: ParamsDto) => Promise<Preview>,
  show: (answer: Preview | null, asked: ParamsDto | null) => void,
): PreviewFeed {
  let latest = 0;
  let closed = false;
  return {
    want(p) {
      const ticket = ++latest;
      if (!p) {
        show(null, null);
        return;
      }
      // a failed request leaves the preview as it was
      ask(p).then(
        (answer) => {
          if (!closed && ticket === latest) show(answer, p);
        },
        () => undefined,
      );
    },
    close() {
      closed = true;
    },
  };
}
