import { describe, expect, it } from 'vitest';
import { running, snapshot } from '../../test/fixtures';
import { limitText, seedText } from './statusText';

const opts = (auto_stop: boolean, time_limit_secs: number) => ({
  auto_stop,
  time_limit_secs,
  warn_clear: true,
  seed: 59087,
});

describe('status bar limit text', () => {
  it.each([
    ['a run with automatic stop', running({ remaining_ms: 17_700, elapsed_ms: 12_300 }), 'Para em 0:30 · faltam 0:18'],
    ['the last fraction of a second', running({ remaining_ms: 1 }), 'Para em 0:30 · faltam 0:01'],
    [
      'the limit reached in the construction',
      running({ remaining_ms: 0, phase: 'Construindo' }),
      'Limite atingido · terminando a construção',
    ],
    ['the limit reached later', running({ remaining_ms: 0, phase: 'Reduzindo' }), 'Para em 0:30 · faltam 0:00'],
    ['a run without a limit', running({ remaining_ms: null }), 'Sem parada automática'],
    ['idle with a wheel', snapshot({ wheel_len: 1234 }), '1.234 jogos'],
    ['idle at 30 s', snapshot(), 'Parada automática 30 s'],
    ['idle at 90 s', snapshot({ options: opts(true, 90) }), 'Parada automática 1:30'],
    ['idle at 300 s', snapshot({ options: opts(true, 300) }), 'Parada automática 5 min'],
    ['idle, off', snapshot({ options: opts(false, 300) }), 'Parada automática desligada'],
  ])('%s', (_name, s, text) => {
    expect(limitText(s)).toBe(text);
  });

  it('writes the seed as plain digits', () => {
    expect(seedText(snapshot({ options: { ...opts(true, 30), seed: 1234567 } }))).toBe('Semente 1234567');
  });
});
