import { InertText } from '../updates/InertText';
import { NoteList } from '../updates/NoteList';
import { notesFor } from '../updates/releases';
import { releaseDate } from './aboutTexts';
import { useReleasePages } from './useReleasePages';

export function VersionHistory({ atual }: { atual: string }) {
  const { pages, loadMore } = useReleasePages();
  let content;
  if (!pages.loaded) {
    content = (
      <p className="upd-hint">{pages.failed ? 'Não foi possível carregar o histórico agora.' : 'Carregando…'}</p>
    );
  } else if (pages.items.length === 0) {
    content = <p className="upd-hint">Nenhuma versão publicada ainda.</p>;
  } else {
    content = (
      <div className="sobre-lista scroll-min">
        {pages.items.map((r, i) => (
          <div key={`${i}-${r.version}`} className="sobre-versao">
            <div className="sobre-versao-cab">
              <span className="sobre-versao-num">
                <InertText text={r.version} />
              </span>
              {r.version === atual && <span className="sobre-instalada">instalada</span>}
              <span className="sobre-data">{releaseDate(r.pub_date)}</span>
            </div>
            <NoteList notas={notesFor(r)} />
          </div>
        ))}
        {pages.hasMore && (
          <button type="button" className="link sobre-mais" onClick={loadMore}>
            Versões anteriores
          </button>
        )}
      </div>
    );
  }
  return (
    <section className="sobre-historico">
      <div className="upd-label">Histórico de versões</div>
      {content}
    </section>
  );
}
