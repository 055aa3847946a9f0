#include "engine/sole_outside_counts.hpp"

namespace zelmor {

namespace {

// A formation's numbers in the game and the row of its number outside; f
// within the game (no number outside) moves the row nothing reads, by
// nothing.
struct Rows {
  std::uint32_t all;
  std::uint32_t split;
  std::uint32_t met;
};

[[gnu::always_inline]] inline Rows rows_of(std::uint32_t slot, NumberMask game, NumberMask f, std::uint32_t block,
                                           unsigned v) {
  const NumberMask beyond = f & ~game;
  const std::uint32_t base = slot * block;
  const auto met = static_cast<std::uint32_t>(f & game & (NumberMask{0} - (beyond != 0)));
  const auto outside = static_cast<std::uint32_t>(std::countr_zero(beyond | (NumberMask{1} << v)));
  return {base, base + (1 + outside) * static_cast<std::uint32_t>(SoleOutsideCounts::kRow), met};
}

void move_counts(std::uint16_t* rows, const Rows& r, bool up) {
  std::uint16_t* all = rows + r.all;
  std::uint16_t* split = rows + r.split;
  for (std::uint32_t rest = r.met; rest != 0; rest &= rest - 1) {
    const int x = std::countr_zero(rest);
    all[x] = static_cast<std::uint16_t>(up ? all[x] + 1 : all[x] - 1);
    split[x] = static_cast<std::uint16_t>(up ? split[x] + 1 : split[x] - 1);
  }
}

#ifdef ZELMOR_X86
// A change's numbers made lanes of -1 by one mask move, negated by a lane
// mask where the row counts down (a select of the two was a branch at even
// odds): taken from a row, the step counts it up or down.
[[gnu::target("avx512f,avx512bw")]] inline __m512i step_of(std::uint32_t met, std::uint32_t how) {
  const __m512i ones = _mm512_movm_epi16(met);
  const auto down = static_cast<__mmask32>(0u - ((how & SoleOutsideCounts::kUp) ^ 1u));
  return _mm512_mask_sub_epi16(ones, down, _mm512_setzero_si512(), ones);
}

[[gnu::target("avx512f,avx512bw")]] inline void take(std::uint16_t* row, __m512i step) {
  _mm512_storeu_si512(row, _mm512_sub_epi16(_mm512_loadu_si512(row), step));
}

// The other games' changes, a load and a store a row.
[[gnu::target("avx512f,avx512bw,bmi")]] void move_rows_avx512(std::uint16_t* rows, const NumberMask* games,
                                                              const SoleOutsideCounts::Change* changes, std::size_t n,
                                                              std::uint32_t block, unsigned v) {
  for (std::size_t i = 0; i < n; ++i) {
    const SoleOutsideCounts::Change& c = changes[i];
    const Rows r = rows_of(c.slot(), games[c.slot()], c.f, block, v);
    const __m512i step = step_of(r.met, c.how());
    take(rows + r.all, step);
    take(rows + r.split, step);
  }
}

// The exchanging game's: its row of all the formations, and those of out and
// in outside (which only the formations whose counts stay, from `kept` on,
// move), summed in registers, where a load and a store of the same row for
// each waited on the one before.
[[gnu::target("avx512f,avx512bw,bmi")]] void move_own_avx512(std::uint16_t* rows, const SoleOutsideCounts::Change* own,
                                                             std::size_t kept, std::size_t n, std::uint32_t slot,
                                                             NumberMask before, NumberMask after, NumberMask out,
                                                             std::uint32_t block, unsigned v) {
  __m512i all = _mm512_setzero_si512();
  __m512i with_out = _mm512_setzero_si512();
  __m512i with_in = _mm512_setzero_si512();
  for (std::size_t i = 0; i < kept; ++i) {
    const NumberMask game = (own[i].how() & SoleOutsideCounts::kAfter) != 0 ? after : before;
    const Rows r = rows_of(slot, game, own[i].f, block, v);
    const __m512i step = step_of(r.met, own[i].how());
    all = _mm512_add_epi16(all, step);
    take(rows + r.split, step);
  }
  for (std::size_t i = kept; i < n; ++i) {
    const NumberMask game = (own[i].how() & SoleOutsideCounts::kAfter) != 0 ? after : before;
    const Rows r = rows_of(slot, game, own[i].f, block, v);
    const __m512i step = step_of(r.met, own[i].how());
    all = _mm512_add_epi16(all, step);
    // Outside the game: out after the exchange, in before it.
    const __mmask32 outside_out = (own[i].f & ~game) == out ? 0xFFFFFFFFu : 0u;
    with_out = _mm512_mask_add_epi16(with_out, outside_out, with_out, step);
    with_in = _mm512_mask_add_epi16(with_in, static_cast<__mmask32>(~outside_out), with_in, step);
  }
  std::uint16_t* base = rows + std::size_t{slot} * block;
  const auto row_of = [&](NumberMask x) {
    return base + (1 + static_cast<std::size_t>(std::countr_zero(x))) * SoleOutsideCounts::kRow;
  };
  take(base, all);
  take(row_of(out), with_out);
  take(row_of(after & ~(before & ~out)), with_in);
}
#endif

}  // namespace

void SoleOutsideCounts::rebuild(const EngineState& state) {
  if (!on_) return;
  rows_.assign(state.games.size() * block_, 0);
  for (std::uint32_t f = 0; f < state.cover_count.size(); ++f) {
    if (state.cover_count[f] != 1) continue;
    const std::uint32_t slot = state.cover_xor[f];
    move_counts(rows_.data(), rows_of(slot, state.games[slot], state.rank.unrank(f), block_, v_), true);
  }
}

void SoleOutsideCounts::apply(const EngineState& state, std::size_t n, std::size_t owned, std::uint32_t slot,
                              NumberMask out, NumberMask in) {
  // The exchanging game's formations of one cover whose counts stay: with a
  // t-subset s of its kept numbers, out|s (within it) comes to meet it in s
  // with out outside, and in|s (in s with in outside) comes within it; with
  // a (t - 1)-subset a, out|in|a meets it in in|a with out outside instead
  // of out|a with in outside.
  const NumberMask before = state.games[slot];
  const NumberMask kept = before & ~out;
  const NumberMask after = kept | in;
  NumberMask* ts = subsets_.data();
  NumberMask* as = ts + t_lister_.count();
  t_lister_.list(kept, ts);
  a_lister_.list(kept, as);
  Change* c = own_.data();
  std::size_t m = owned;
  const std::uint16_t* count = state.cover_count.data();
  for (std::size_t x = 0; x < t_lister_.count(); ++x) {
    c[m] = Change::of(slot, kUp | kAfter, out | ts[x]);
    m += count[state.rank(out | ts[x])] == 1;
    c[m] = Change::of(slot, 0, in | ts[x]);
    m += count[state.rank(in | ts[x])] == 1;
  }
  for (std::size_t x = 0; x < a_lister_.count(); ++x) {
    const NumberMask f = out | in | as[x];
    if (count[state.rank(f)] != 1) continue;
    c[m++] = Change::of(slot, 0, f);
    c[m++] = Change::of(slot, kUp | kAfter, f);
  }
#ifdef ZELMOR_X86
  if (wide_) {
    move_rows_avx512(rows_.data(), state.games.data(), changes_.data(), n, block_, v_);
    move_own_avx512(rows_.data(), c, owned, m, slot, before, after, out, block_, v_);
    return;
  }
#endif
  for (std::size_t i = 0; i < n; ++i) {
    const Change& o = changes_[i];
    move_counts(rows_.data(), rows_of(o.slot(), state.games[o.slot()], o.f, block_, v_), (o.how() & kUp) != 0);
  }
  for (std::size_t i = 0; i < m; ++i) {
    const NumberMask game = (c[i].how() & kAfter) != 0 ? after : before;
    move_counts(rows_.data(), rows_of(slot, game, c[i].f, block_, v_), (c[i].how() & kUp) != 0);
  }
}

}  // namespace zelmor
