export { StoreProvider, NOTICE_MS } from './StoreProvider';
export { useStore, type StoreContextValue } from './context';
export { storeReducer, folderOf, historyEntry } from './reducer';
export { initialState, paramsKey, HISTORY_MAX, RECENT_MAX } from './state';
export type { Action, HistoryEntry, Notice, Painel, SavedSession, StoreState, Tema } from './state';
export { readSavedSession, SESSION_KEY } from './session';
export { sameValue, valueKey } from './sameValue';
