// The theme and the run options. Everything is taken at opening and sent
// only by OK; Cancel also takes back a seed that "Nova semente" stored.
import { useRef, useState } from 'react';
import { api, type Options } from '../../host';
import { useStore } from '../../store';
import { DialogWindow, Icon, Switch } from '../../ui';
import { filterSeed, freeTextFor, limitToSend, seedToSend } from './limits';
import { LimitChoice, OptionRow, ThemeChoice } from './OptionRows';
import { seedDraws } from './seedDraws';
import './options.css';

export function OptionsDialog() {
  const { s } = useStore();
  // opened only once a snapshot exists (the action is off before)
  return s.snap ? <OptionsBody opening={s.snap.options} /> : null;
}

function OptionsBody({ opening: atOpening }: { opening: Options }) {
  const { s, d, exec } = useStore();
  // later snapshots do not change what the dialog opened with
  const [opening] = useState(atOpening);
  const [tema, setTema] = useState(s.tema);
  const [autoStop, setAutoStop] = useState(opening.auto_stop);
  const [limit, setLimit] = useState(opening.time_limit_secs);
  const [freeText, setFreeText] = useState(() => freeTextFor(opening.time_limit_secs));
  const [warn, setWarn] = useState(opening.warn_clear);
  const [seedText, setSeedText] = useState(String(opening.seed));
  const [sending, setSending] = useState(false);
  const draws = useRef(seedDraws());

  const remove = () => d({ type: 'remover', dialogo: 'opcoes' });
  const cancel = () => {
    void draws.current.undo(() => exec(() => api.setOptions(opening)));
    remove();
  };
  const newSeed = async () => {
    const seed = await draws.current.draw(() => exec(() => api.newSeed()));
    if (seed !== undefined) setSeedText(String(seed));
  };
  const ok = async () => {
    if (sending) return;
    setSending(true);
    d({ type: 'tema', tema });
    await exec(() =>
      api.setOptions({
        auto_stop: autoStop,
        time_limit_secs: limitToSend(freeText, limit),
        warn_clear: warn,
        seed: seedToSend(seedText, opening.seed),
      }),
    );
    remove();
  };

  const footer = (
    <>
      <button type="button" className="btn btn-secondary" onClick={cancel}>
        Cancelar
      </button>
      <button type="button" className="btn btn-primary" disabled={sending} onClick={() => void ok()}>
        OK
      </button>
    </>
  );

  return (
    <DialogWindow title="Opções" width={460} onClose={cancel} footer={footer} bodyClass="win-body od-body">
      <OptionRow label="Tema" note="Também troca pelo ícone na barra de título">
        <ThemeChoice tema={tema} onChange={setTema} />
      </OptionRow>
      <OptionRow label="Parada automática" note="Para o annealing ao atingir o limite de tempo">
        <Switch on={autoStop} onChange={setAutoStop} label="Parada automática" />
      </OptionRow>
      <LimitChoice
        limit={limit}
        freeText={freeText}
        off={!autoStop}
        onPreset={(secs) => {
          setLimit(secs);
          setFreeText('');
        }}
        onFreeText={setFreeText}
      />
      <OptionRow label="Avisar antes de limpar">
        <Switch on={warn} onChange={setWarn} label="Avisar antes de limpar" />
      </OptionRow>
      <div className="od-row od-seed">
        <div className="od-seed-line">
          <span className="od-label">Semente</span>
          <input
            className="input od-seed-input"
            aria-label="Semente"
            inputMode="numeric"
            autoComplete="off"
            spellCheck={false}
            value={seedText}
            onChange={(e) => setSeedText(filterSeed(e.target.value))}
          />
          <button type="button" className="btn btn-secondary" onClick={() => void newSeed()}>
            <Icon name="rest" size={14} />
            Nova semente
          </button>
        </div>
        <div className="od-seed-note">
          Mesma semente + mesmos parâmetros só reproduzem o mesmo resultado com a parada automática desligada. Com
          limite de tempo, o resultado depende da velocidade da máquina.
        </div>
      </div>
      <div className="od-closing">
        <span className="od-square" />
        Opções e últimos parâmetros são salvos entre sessões.
      </div>
    </DialogWindow>
  );
}
