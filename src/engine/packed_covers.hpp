#pragma once
// PackedCovers, the reduction's count layout on designs of more than
// kMostSlotsSearched slots, more than the byte counts' 2-byte slots name:
// each formation's 2-byte count and the XOR of its covering slots side by
// side in one 6-byte entry (covers), so an update waits on one cache line
// instead of the two of CountsAndXors, and the sole cover is one look-up.
// Figure: bench/HISTORY.md, "Rule-only runs of large sets".
#include <algorithm>
#include <cstdint>

#include "engine/counts_and_xors.hpp"
#include "engine/engine_state.hpp"
#include "engine/fetch_ahead.hpp"

namespace zelmor {

struct PackedCovers : XorsNameTheCovers {
  struct Entries {
    EngineState::Cover* covers;
    [[gnu::always_inline]] FetchList fetch(std::uint32_t f) const { return FetchList{{covers + f}, 1}; }
    [[gnu::always_inline]] bool gain(std::uint32_t f, std::uint32_t s) const {
      EngineState::Cover& cover = covers[f];
      const std::uint16_t count = cover.count;
      if (count <= 1) return false;
      cover.count = static_cast<std::uint16_t>(count + 1);
      cover.slots ^= s;
      return true;
    }
    [[gnu::always_inline]] bool lose(std::uint32_t f, std::uint32_t s) const {
      EngineState::Cover& cover = covers[f];
      const std::uint16_t count = cover.count;
      if (count <= 2) return false;
      cover.count = static_cast<std::uint16_t>(count - 1);
      cover.slots ^= s;
      return true;
    }
  };
  static Entries entries(EngineState& state) { return {state.covers.data()}; }
  static FetchList fetch(const EngineState& state, std::uint32_t f) { return FetchList{{state.covers.data() + f}, 1}; }

  static std::uint32_t count(const EngineState& state, std::uint32_t f) { return state.covers[f].count; }
  static void set(EngineState& state, std::uint32_t f, std::uint32_t count, std::uint32_t s) {
    state.covers[f].count = static_cast<std::uint16_t>(count);
    state.covers[f].slots ^= s;
  }
  static std::uint32_t sole_before_gain(const EngineState& state, std::uint32_t f, NumberMask, std::uint32_t) {
    return state.covers[f].slots;
  }
  static std::uint32_t other_before_loss(const EngineState& state, std::uint32_t f, NumberMask, std::uint32_t s) {
    return state.covers[f].slots ^ s;
  }

  // The counts and XORs move into covers: on the way the lists hold 20
  // bytes per formation, before and after 14.
  static void take(EngineState& state) {
    const std::size_t n = state.formation_count();
    state.covers.resize(n);
    for (std::size_t g = 0; g < n; ++g) state.covers[g] = {state.cover_count[g], state.cover_xor[g]};
    release_list(state.cover_count);
    release_list(state.cover_xor);
  }
  static void give_back(EngineState& state) {
    const std::size_t n = state.formation_count();
    state.cover_count.resize(n);
    state.cover_xor.resize(n);
    for (std::size_t f = 0; f < n; ++f) {
      state.cover_count[f] = state.covers[f].count;
      state.cover_xor[f] = state.covers[f].slots;
    }
    release_list(state.covers);
  }
};

}  // namespace zelmor
