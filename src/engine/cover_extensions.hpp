#pragma once
// For sets whose formations hold one number more than a match (m - t = 1)
// and whose ranks are whole-mask look-ups (v <= 16): per t-number mask, the
// numbers that extend it to a formation with a single cover, and those that
// extend it to one with none. An exchange of out for in in a game changes
// the formations out|a|b and in|a|b, a the t - 1 of the game's other
// numbers and b one number outside the game: its losses and gains are a
// load and a bit count per A subset each, with nothing to fill per (slot,
// out), no search per slot when a count changes, and no list of the
// uncovered formations to scan. An accepted exchange flips the bits of the
// formations it moves across one cover or across none, m entries each.
// On the default set, whose hot passes accept one move in sixteen and paid
// the loss memo's upkeep and fills on each, the extensions took the run from
// 1.68 to 0.71 s; (15,6,4,5) 0.194 -> 0.182 s.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/cpu_paths.hpp"
#include "engine/engine_state.hpp"
#include "engine/number_mask.hpp"

namespace zelmor {

class CoverExtensions {
 public:
  // On only where asked for; the entries are indexed by mask, 2^v of each kind.
  CoverExtensions(const EngineState& state, bool on) {
    if (on) {
      single_.assign(std::size_t{1} << state.params.v, 0);
      none_.assign(std::size_t{1} << state.params.v, 0);
    }
  }
  bool on() const { return !single_.empty(); }

  // From the counts, after any change the annealing does not make itself.
  void rebuild(const EngineState& state) {
    if (!on()) return;
    std::fill(single_.begin(), single_.end(), std::uint16_t{0});
    std::fill(none_.begin(), none_.end(), std::uint16_t{0});
    for (std::uint32_t f = 0; f < state.cover_count.size(); ++f) {
      if (state.cover_count[f] == 1) flip(single_.data(), state.rank.unrank(f));
      if (state.cover_count[f] == 0) flip(none_.data(), state.rank.unrank(f));
    }
  }

  // Room for the formations of an exchange (its gains and losses) that
  // flip_single is given.
  void reserve(std::size_t formations) {
    if (on() && room_.size() < formations) room_.resize(formations);
  }
  NumberMask* room() { return room_.data(); }

  // These formations' counts moved to one cover or away from it.
  void flip_single(const NumberMask* formations, std::size_t n) {
    std::uint16_t* e = single_.data();
    for (std::size_t i = 0; i < n; ++i) flip(e, formations[i]);
  }
  // Formation f was emptied or filled.
  void flip_none(NumberMask f) { flip(none_.data(), f); }

  // The uncovered formations an exchange would make less those it would
  // cover: as are the A subsets of the game's numbers but out, outside the
  // numbers neither in the game nor coming in, and beyond those not in the game.
  template <class Bits>
  [[gnu::always_inline]] std::int64_t delta(const NumberMask* as, std::size_t a_count, NumberMask out, NumberMask in,
                                            NumberMask outside, NumberMask beyond) const {
    // a holds neither out nor in: out | a is out + a, which the load's address adds.
    const std::uint16_t* with_out = single_.data() + out;
    const std::uint16_t* with_in = none_.data() + in;
    std::int64_t delta = 0;
    for (std::size_t x = 0; x < a_count; ++x) {
      delta += static_cast<std::int64_t>(Bits::count(with_out[as[x]] & outside)) -
               static_cast<std::int64_t>(Bits::count(with_in[as[x]] & beyond));
    }
    return delta;
  }

#ifdef ZELMOR_X86
  // delta with each A subset made by one pdep of its pattern over the kept
  // numbers (see weigh_short_pdep).
  [[gnu::target("popcnt,bmi,bmi2")]] std::int64_t delta_pdep(const NumberMask* patterns, std::size_t a_count,
                                                             NumberMask a_source, NumberMask out, NumberMask in,
                                                             NumberMask outside, NumberMask beyond) const {
    const std::uint16_t* with_out = single_.data() + out;
    const std::uint16_t* with_in = none_.data() + in;
    std::uint64_t lost = 0;
    std::uint64_t gained = 0;
#pragma GCC unroll 2
    for (std::size_t x = 0; x < a_count; ++x) {
      const NumberMask a = _pdep_u64(patterns[x], a_source);
      lost += static_cast<std::uint64_t>(__builtin_popcountll(with_out[a] & outside));
      gained += static_cast<std::uint64_t>(__builtin_popcountll(with_in[a] & beyond));
    }
    return static_cast<std::int64_t>(lost) - static_cast<std::int64_t>(gained);
  }
#endif

 private:
  // Each t-number part of f gains or loses the number f holds beyond it.
  static void flip(std::uint16_t* e, NumberMask f) {
    for (NumberMask rest = f; rest != 0; rest &= rest - 1) {
      const NumberMask b = lowest_number(rest);
      e[f ^ b] ^= static_cast<std::uint16_t>(b);
    }
  }

  std::vector<std::uint16_t> single_;  // per t-number mask: numbers making a formation of one cover
  std::vector<std::uint16_t> none_;    // and of none
  std::vector<NumberMask> room_;
};

}  // namespace zelmor
