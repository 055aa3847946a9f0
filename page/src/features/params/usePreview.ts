import { useEffect, useRef, useState } from 'react';
import { useLatest } from '../../ui/useLatest';
import { api } from '../../host';
import type { ParamsDto, Preview } from '../../host/types';
import { paramsKey } from '../../store/state';
import { previewFeed, type PreviewFeed } from './preview';

export interface ShownPreview {
  preview: Preview;
  /** The parameter key it was answered for. */
  key: string;
}

/** The host's preview of the fields' parameters; the last answer stays until the next one arrives. */
export function usePreview(key: string, params: ParamsDto | null): ShownPreview | null {
  const [shown, setShown] = useState<ShownPreview | null>(null);
  const feed = useRef<PreviewFeed | null>(null);
  const latest = useLatest(params);

  useEffect(() => {
    const f = previewFeed(api.previewParams, (preview, asked) =>
      setShown(preview && asked ? { preview, key: paramsKey(asked) } : null),
    );
    feed.current = f;
    return () => f.close();
  }, []);

  useEffect(() => {
    feed.current?.want(key ? latest.current : null);
  }, [key, latest]);

  return shown;
}
