import { memo, useLayoutEffect, useRef, useState } from 'react';
import { formatDuration, formatInt } from '../../format/formats';
import { useStore, type HistoryEntry } from '../../store';
import { limitText, modeText, resultText, whenText } from './historyText';

function Result({ e }: { e: HistoryEntry }) {
  const r = resultText(e);
  return <span className={r.bad ? 'bad' : undefined}>{r.text}</span>;
}

function Table({ list, now }: { list: HistoryEntry[]; now: Date }) {
  return (
    <table className="hist-table">
      <thead>
        <tr>
          <th>Quando</th>
          <th>Parâmetros</th>
          <th>Modo</th>
          <th className="num">Jogos</th>
          <th className="num">Tempo</th>
          <th>Limite</th>
          <th className="num">Semente</th>
          <th>Resultado</th>
        </tr>
      </thead>
      <tbody>
        {list.map((e, i) => (
          <tr key={i}>
            <td>{whenText(e.quando, now)}</td>
            <td>{e.params}</td>
            <td>{modeText(e)}</td>
            <td className="num strong">{formatInt(e.jogos)}</td>
            <td className="num">{formatDuration(e.tempoMs)}</td>
            <td>{limitText(e)}</td>
            <td className="num">{e.semente}</td>
            <td>
              <Result e={e} />
            </td>
          </tr>
        ))}
      </tbody>
    </table>
  );
}

function Cards({ list, now }: { list: HistoryEntry[]; now: Date }) {
  return (
    <div className="hist-cards">
      {list.map((e, i) => (
        <div key={i} className="hist-card">
          <div className="hc-topo">
            <span className="hc-params">{e.params}</span>
            <span className="hc-jogos">
              {formatInt(e.jogos)} <small>jogos</small>
            </span>
          </div>
          <div className="hc-linha">
            {modeText(e)} · <Result e={e} />
          </div>
          <div className="hc-linha">
            {whenText(e.quando, now)} · {formatDuration(e.tempoMs)} · {limitText(e)}
          </div>
          <div className="hc-linha">semente {e.semente}</div>
        </div>
      ))}
    </div>
  );
}

// The table while the box holds its natural width (or before anything was
// measured), cards otherwise; the natural width is known only while the
// table is shown, so it is kept from the last time it was.
const Entries = memo(function Entries({ list }: { list: HistoryEntry[] }) {
  const box = useRef<HTMLDivElement>(null);
  const natural = useRef<number | null>(null);
  const [cards, setCards] = useState(false);
  const [rolando, setRolando] = useState(false);

  useLayoutEffect(() => {
    const b = box.current;
    if (!b) return;
    const decide = () => {
      const table = b.querySelector<HTMLTableElement>('.hist-table');
      if (table) {
        const width = table.style.width;
        table.style.width = 'max-content';
        natural.current = table.offsetWidth;
        table.style.width = width;
      }
      const cs = getComputedStyle(b);
      const inner = b.clientWidth - parseFloat(cs.paddingLeft) - parseFloat(cs.paddingRight);
      setCards(natural.current !== null && inner < natural.current);
      setRolando(b.scrollHeight > b.clientHeight);
    };
    decide();
    const observer = new ResizeObserver(decide);
    observer.observe(b);
    return () => observer.disconnect();
  });

  const now = new Date();
  return (
    <div ref={box} className={rolando ? 'hist scroll-min rolando' : 'hist scroll-min'}>
      {cards ? <Cards list={list} now={now} /> : <Table list={list} now={now} />}
    </div>
  );
});

/** The finished runs, newest first. */
export function HistoryView() {
  const { s } = useStore();
  if (s.historico.length === 0) {
    return (
      <div className="chart-empty">Nenhuma execução terminada ainda. Elas aparecem aqui ao concluir ou parar.</div>
    );
  }
  return <Entries list={s.historico} />;
}
