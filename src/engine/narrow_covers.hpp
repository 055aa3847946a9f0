#pragma once
// NarrowCovers, the reduction's count layout on small designs of few
// formations: each formation's count and the XOR of its covering slots in
// one 2-byte entry (narrow_covers), the count in the top kCountBits bits
// (saturated, cover_count holding the exact count past it) and the XOR in
// the low kSlotBits, which name every slot of a design of up to
// kMostNarrowSlots. An update writes one entry, as the byte counts do, and a
// count falling to 1 reads its other cover from the XOR instead of searching
// the games: on Rule (22,9,5,6) that search took 9 % of the run. 11 bits
// name the 1,253 slots of Rule (24,9,5,6) and the 1,559 of (20,10,5,5); the
// count's 5 then saturate at 31, above most counts of such designs (the
// instructions of Rule (22,9,5,6) 0.06 % more than with 10 and 6).
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "engine/counts_and_xors.hpp"
#include "engine/engine_state.hpp"
#include "engine/fetch_ahead.hpp"

namespace zelmor {

inline constexpr unsigned kSlotBits = 11;
inline constexpr unsigned kCountBits = 16 - kSlotBits;
inline constexpr std::size_t kMostNarrowSlots = std::size_t{1} << kSlotBits;

struct NarrowCovers : XorsNameTheCovers {
  static constexpr std::uint16_t kSlotMask = kMostNarrowSlots - 1;
  static constexpr std::uint16_t kOne = std::uint16_t{1} << kSlotBits;  // a count of 1
  static constexpr std::uint32_t kCountSaturated = (1u << kCountBits) - 1;

  struct Entries {
    std::uint16_t* entries;
    [[gnu::always_inline]] FetchList fetch(std::uint32_t f) const { return FetchList{{entries + f}, 1}; }
    // One cover more (fewer) of a formation that keeps more than one, below
    // saturation; false, with the entry unchanged, for the rest.
    [[gnu::always_inline]] bool gain(std::uint32_t f, std::uint32_t s) const {
      const std::uint16_t e = entries[f];
      // Counts 2 to kCountSaturated - 2 only.
      if (static_cast<std::uint16_t>(e - 2 * kOne) >= (kCountSaturated - 3) * kOne) return false;
      entries[f] = static_cast<std::uint16_t>((e + kOne) ^ s);
      return true;
    }
    [[gnu::always_inline]] bool lose(std::uint32_t f, std::uint32_t s) const {
      const std::uint16_t e = entries[f];
      // Counts 3 to kCountSaturated - 1 only.
      if (static_cast<std::uint16_t>(e - 3 * kOne) >= (kCountSaturated - 3) * kOne) return false;
      entries[f] = static_cast<std::uint16_t>((e - kOne) ^ s);
      return true;
    }
  };
  static Entries entries(EngineState& state) { return {state.narrow_covers.data()}; }
  static FetchList fetch(const EngineState& state, std::uint32_t f) {
    return FetchList{{state.narrow_covers.data() + f}, 1};
  }

  static std::uint32_t count(const EngineState& state, std::uint32_t f) {
    const std::uint32_t c = state.narrow_covers[f] >> kSlotBits;
    return c < kCountSaturated ? c : state.cover_count[f];
  }
  static void set(EngineState& state, std::uint32_t f, std::uint32_t count, std::uint32_t s) {
    std::uint16_t& e = state.narrow_covers[f];
    e = static_cast<std::uint16_t>((std::min(count, kCountSaturated) << kSlotBits) | ((e ^ s) & kSlotMask));
    if (count >= kCountSaturated) state.cover_count[f] = static_cast<std::uint16_t>(count);
  }
  static std::uint32_t sole_before_gain(const EngineState& state, std::uint32_t f, NumberMask, std::uint32_t) {
    return state.narrow_covers[f] & kSlotMask;
  }
  static std::uint32_t other_before_loss(const EngineState& state, std::uint32_t f, NumberMask, std::uint32_t s) {
    return (state.narrow_covers[f] & kSlotMask) ^ s;
  }

  static bool fits(std::size_t slots) { return slots <= kMostNarrowSlots; }

  // The counts and XORs move into the entries; cover_count stays for the
  // saturated counts.
  static void take(EngineState& state) {
    const std::size_t n = state.formation_count();
    state.narrow_covers.resize(n);
    for (std::size_t f = 0; f < n; ++f) {
      const std::uint32_t c = std::min<std::uint32_t>(state.cover_count[f], kCountSaturated);
      state.narrow_covers[f] = static_cast<std::uint16_t>((c << kSlotBits) | state.cover_xor[f]);
    }
    release_list(state.cover_xor);
  }
  static void give_back(EngineState& state) {
    const std::size_t n = state.formation_count();
    state.cover_xor.resize(n);
    for (std::size_t f = 0; f < n; ++f) {
      const std::uint16_t e = state.narrow_covers[f];
      if ((e >> kSlotBits) < kCountSaturated) state.cover_count[f] = static_cast<std::uint16_t>(e >> kSlotBits);
      state.cover_xor[f] = e & kSlotMask;
    }
    release_list(state.narrow_covers);
  }
};

}  // namespace zelmor
