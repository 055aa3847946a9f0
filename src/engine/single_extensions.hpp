#pragma once
// For sets whose formations hold one number more than a match (m - t = 1)
// and whose ranks are whole-mask look-ups (v <= 16): per t-number mask, the
// numbers that extend it to a formation with a single cover. The losses of
// an exchange are the formations out|a|b with one cover, b one number
// outside the game and not coming in, so each A subset's share is one load
// and one bit count, with nothing to fill per (slot, out) and nothing to
// find per slot when a count changes: an exchange flips the bits of the
// formations it moves across one cover, m entries each. Goals step 22: the
// default set, whose hot passes accept one move in sixteen and paid the loss
// memo's upkeep and fills on each, 1.68 -> 0.95 s; (15,6,4,5) 0.194 ->
// 0.182 s.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/cpu_paths.hpp"
#include "engine/engine_state.hpp"
#include "engine/number_mask.hpp"

namespace zelmor {

class SingleExtensions {
 public:
  // On only where asked for; the entries are indexed by mask, 2^v of them.
  SingleExtensions(const EngineState& state, bool on) {
    if (on) extensions_.assign(std::size_t{1} << state.params.v, 0);
  }
  bool on() const { return !extensions_.empty(); }

  // From the counts, after any change the annealing does not make itself.
  void rebuild(const EngineState& state) {
    if (!on()) return;
    std::fill(extensions_.begin(), extensions_.end(), std::uint16_t{0});
    for (std::uint32_t f = 0; f < state.cover_count.size(); ++f) {
      if (state.cover_count[f] == 1) flip(extensions_.data(), state.rank.unrank(f));
    }
  }

  // Room for the formations of an exchange (its gains and losses) that
  // flip is given.
  void reserve(std::size_t formations) {
    if (on() && room_.size() < formations) room_.resize(formations);
  }
  NumberMask* room() { return room_.data(); }

  // These formations' counts moved to one cover or away from it.
  void flip(const NumberMask* formations, std::size_t n) {
    std::uint16_t* e = extensions_.data();
    for (std::size_t i = 0; i < n; ++i) flip(e, formations[i]);
  }

  // The losses of taking out of a game for a number coming in: as are the
  // A subsets of the game's other numbers, outside the numbers neither in
  // the game nor coming in.
  template <class Bits>
  [[gnu::always_inline]] std::int64_t losses(const NumberMask* as, std::size_t a_count, NumberMask out,
                                             NumberMask outside) const {
    // a holds no out: out | a is out + a, which the load's address adds.
    const std::uint16_t* with_out = extensions_.data() + out;
    std::int64_t lost = 0;
    for (std::size_t x = 0; x < a_count; ++x) lost += Bits::count(with_out[as[x]] & outside);
    return lost;
  }

#ifdef ZELMOR_X86
  // losses with each A subset made by one pdep of its pattern over the kept
  // numbers (see weigh_short_pdep).
  [[gnu::target("popcnt,bmi,bmi2")]] std::int64_t losses_pdep(const NumberMask* patterns, std::size_t a_count,
                                                              NumberMask a_source, NumberMask out,
                                                              NumberMask outside) const {
    const std::uint16_t* with_out = extensions_.data() + out;
    std::uint64_t lost = 0;
#pragma GCC unroll 2
    for (std::size_t x = 0; x < a_count; ++x) {
      lost += static_cast<std::uint64_t>(__builtin_popcountll(with_out[_pdep_u64(patterns[x], a_source)] & outside));
    }
    return static_cast<std::int64_t>(lost);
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

  std::vector<std::uint16_t> extensions_;
  std::vector<NumberMask> room_;
};

}  // namespace zelmor
