#pragma once
// For sets whose formations hold one number more than a match (m - t = 1)
// and whose ranks are whole-mask look-ups (up to 25 numbers): per t-number
// mask, the numbers that extend it to a formation with a single cover, and
// those that extend it to one with none. An exchange of out for in in a game
// changes the formations out|a|b and in|a|b, a the t - 1 of the game's other
// numbers and b one number outside the game: its losses and gains are a
// load and a bit count per A subset each, with nothing to fill per (slot,
// out), no search per slot when a count changes, and no list of the
// uncovered formations to scan. An accepted exchange flips the bits of the
// formations it moves across one cover or across none, m entries each.
// On the default set, whose hot passes accept one move in sixteen and paid
// the loss memo's upkeep and fills on each, the extensions took the run from
// 1.68 to 0.71 s; (15,6,4,5) 0.194 -> 0.182 s. Past 16 numbers, where the
// loss memo or the counted losses weighed before, and where the gains are
// counted among the uncovered formations with AVX-512 and the entries keep
// only the single covers' sets (half the lines to flip), anneal (19,6,4,5)
// ran 1.26x, (20,7,4,5) and (21,7,4,5) 1.09x (bench/HISTORY.md).
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "engine/cpu_paths.hpp"
#include "engine/engine_state.hpp"
#include "engine/number_mask.hpp"
#include "engine/zeroed_table.hpp"

namespace zelmor {

// The Half of the extensions that keep only the single covers' number sets,
// 32 bits each, for moves that count their gains among the uncovered
// formations instead (CoverExtensions::singles_only).
struct SinglesOnly {};

class CoverExtensions {
 public:
  // On only where asked for; the entries are indexed by mask, 2^v of them.
  // singles_only: past 16 numbers, whether the single covers' sets are kept
  // alone.
  CoverExtensions(const EngineState& state, bool on, bool singles_only = false)
      : t_(state.params.t), v_(state.params.v), narrow_(state.params.v <= 16), singles_only_(!narrow_ && singles_only) {
    if (on) {
      entries_ =
          ZeroedTable<std::uint64_t>(narrow_ || singles_only_ ? std::size_t{1} << (v_ - 1) : std::size_t{1} << v_);
    }
  }
  bool on() const { return !entries_.empty(); }
  // Whether an entry's two number sets are 16 bits each (up to 16 numbers)
  // rather than 32: the default set ran 3 % slower on the wider ones.
  bool narrow() const { return narrow_; }
  // Whether an entry is the single covers' set of 32 bits alone.
  bool singles_only() const { return singles_only_; }

  // From the counts, after any change the annealing does not make itself.
  void rebuild(const EngineState& state) {
    if (!on()) return;
    // Only the t-number masks hold anything: each of them, in colex order.
    const NumberMask end = NumberMask{1} << v_;
    for (NumberMask x = (NumberMask{1} << t_) - 1; x < end;) {
      if (narrow_) {
        entry<std::uint16_t>(x) = {};
      } else if (singles_only_) {
        entry<SinglesOnly>(x) = {};
      } else {
        entry<std::uint32_t>(x) = {};
      }
      const NumberMask low = x & (~x + 1);
      const NumberMask up = x + low;
      x = up | (((x ^ up) >> 2) / low);
    }
    for (std::uint32_t f = 0; f < state.cover_count.size(); ++f) {
      if (state.cover_count[f] > 1) continue;
      const NumberMask mask = state.rank.unrank(f);
      const Kind kind = state.cover_count[f] == 1 ? kSingle : kNone;
      if (narrow_) {
        flip<std::uint16_t>(mask, kind);
      } else if (singles_only_) {
        flip<SinglesOnly>(mask, kind);
      } else {
        flip<std::uint32_t>(mask, kind);
      }
    }
  }

  // Room for the formations of an exchange (its gains and losses) that
  // flip_single is given.
  void reserve(std::size_t formations) {
    if (on() && room_.size() < formations) room_.resize(formations);
  }
  NumberMask* room() { return room_.data(); }

  // Half: std::uint16_t where narrow(), SinglesOnly where singles_only(),
  // else std::uint32_t.
  // These formations' counts moved to one cover or away from it.
  template <class Half>
  void flip_single(const NumberMask* formations, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) flip<Half>(formations[i], kSingle);
  }
  // Formation f was emptied or filled.
  template <class Half>
  void flip_none(NumberMask f) {
    flip<Half>(f, kNone);
  }

  // The uncovered formations an exchange would make less those it would
  // cover: as are the A subsets of the game's numbers but out, outside the
  // numbers neither in the game nor coming in, and beyond those not in the game.
  template <class Bits, class Half>
  [[gnu::always_inline]] std::int64_t delta(const NumberMask* as, std::size_t a_count, NumberMask out, NumberMask in,
                                            NumberMask outside, NumberMask beyond) const {
    // a holds neither out nor in: out | a is out + a, which the load's address adds.
    const Entry<Half>* with_out = entries<Half>() + out;
    const Entry<Half>* with_in = entries<Half>() + in;
    std::int64_t delta = 0;
    for (std::size_t x = 0; x < a_count; ++x) {
      delta += static_cast<std::int64_t>(Bits::count(with_out[as[x]].single & outside)) -
               static_cast<std::int64_t>(Bits::count(with_in[as[x]].none & beyond));
    }
    return delta;
  }

#ifdef ZELMOR_X86
  // delta with each A subset made by one pdep of its pattern over the kept
  // numbers (see weigh_short_pdep).
  template <class Half>
  [[gnu::target("popcnt,bmi,bmi2")]] std::int64_t delta_pdep(const NumberMask* patterns, std::size_t a_count,
                                                             NumberMask a_source, NumberMask out, NumberMask in,
                                                             NumberMask outside, NumberMask beyond) const {
    const Entry<Half>* with_out = entries<Half>() + out;
    const Entry<Half>* with_in = entries<Half>() + in;
    std::uint64_t lost = 0;
    std::uint64_t gained = 0;
#pragma GCC unroll 2
    for (std::size_t x = 0; x < a_count; ++x) {
      const NumberMask a = _pdep_u64(patterns[x], a_source);
      lost += static_cast<std::uint64_t>(__builtin_popcountll(with_out[a].single & outside));
      gained += static_cast<std::uint64_t>(__builtin_popcountll(with_in[a].none & beyond));
    }
    return static_cast<std::int64_t>(lost) - static_cast<std::int64_t>(gained);
  }
  // The losses alone, where the entries keep only the single covers' sets.
  [[gnu::target("popcnt,bmi,bmi2")]] std::int64_t losses_pdep(const NumberMask* patterns, std::size_t a_count,
                                                              NumberMask a_source, NumberMask out,
                                                              NumberMask outside) const {
    const Entry<SinglesOnly>* with_out = entries<SinglesOnly>() + out;
    std::uint64_t lost = 0;
#pragma GCC unroll 4
    for (std::size_t x = 0; x < a_count; ++x) {
      lost +=
          static_cast<std::uint64_t>(__builtin_popcountll(with_out[_pdep_u64(patterns[x], a_source)].single & outside));
    }
    return static_cast<std::int64_t>(lost);
  }
#endif

 private:
  // The two number sets of a t-number mask side by side: a formation that
  // crosses one cover from or to none flips both of the same entries, and
  // the two kinds share the cache lines their masks, about a line each,
  // would spread over apart (anneal (21,7,4,5) took 1.13x the time in two
  // tables).
  template <class Half>
  struct PairEntry {
    Half single;  // numbers making a formation of one cover
    Half none;    // and of none
  };
  struct SingleEntry {
    std::uint32_t single;
  };
  template <class Half>
  using Entry = std::conditional_t<std::is_same_v<Half, SinglesOnly>, SingleEntry, PairEntry<Half>>;
  enum Kind { kSingle, kNone };

  template <class Half>
  Entry<Half>* entries() {
    return reinterpret_cast<Entry<Half>*>(entries_.data());
  }
  template <class Half>
  const Entry<Half>* entries() const {
    return reinterpret_cast<const Entry<Half>*>(entries_.data());
  }
  template <class Half>
  Entry<Half>& entry(NumberMask x) {
    return entries<Half>()[x];
  }

  // Each t-number part of f gains or loses the number f holds beyond it.
  template <class Half>
  void flip(NumberMask f, Kind kind) {
    if constexpr (std::is_same_v<Half, SinglesOnly>) {
      if (kind == kNone) return;
    }
    Entry<Half>* e = entries<Half>();
    for (NumberMask rest = f; rest != 0; rest &= rest - 1) {
      const NumberMask b = lowest_number(rest);
      if constexpr (std::is_same_v<Half, SinglesOnly>) {
        e[f ^ b].single ^= static_cast<std::uint32_t>(b);
      } else {
        Half& set = kind == kSingle ? e[f ^ b].single : e[f ^ b].none;
        set = static_cast<Half>(set ^ b);
      }
    }
  }

  ZeroedTable<std::uint64_t> entries_;  // Entry<Half> per mask below 2^v
  std::vector<NumberMask> room_;
  unsigned t_;
  unsigned v_;
  bool narrow_;
  bool singles_only_;
};

}  // namespace zelmor
