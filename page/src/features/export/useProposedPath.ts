import { useEffect, useState, type Dispatch, type SetStateAction } from 'react';
import { api, documentsDir, joinPath } from '../../host';
import { proposedPath } from './exportPath';

/** The path text, filled once per opening unless the user typed first. */
export function useProposedPath(lastFolder: string): [string, Dispatch<SetStateAction<string>>] {
  const [path, setPath] = useState('');
  const [folder] = useState(lastFolder);
  useEffect(() => {
    let current = true;
    proposedPath({ defaultExportName: api.defaultExportName, documentsDir, joinPath }, folder)
      .then((p) => current && setPath((typed) => typed || p))
      .catch(() => undefined);
    return () => {
      current = false;
    };
  }, [folder]);
  return [path, setPath];
}
