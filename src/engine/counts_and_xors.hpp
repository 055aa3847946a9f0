#pragma once
// CountsAndXors, the count layout of every phase but the reduction: per
// formation a 2-byte count (cover_count) and the XOR of its covering slots
// (cover_xor), in two lists. A formation's sole cover is its XOR, one
// look-up. The reduction can keep its sole lists over it too, but there an
// update waits on two cache lines per formation, where PackedCovers waits
// on one and ByteCounts on a third of one; it is the reference the other
// two are compared with (the layout test runs a reduction with each).
#include <cstddef>
#include <cstdint>

#include "engine/engine_state.hpp"
#include "engine/fetch_ahead.hpp"

namespace zelmor {

// What the layouts that keep the XORs share: they fit a design of any size,
// name a formation's one cover by its XOR, and keep nothing of the games.
struct XorsNameTheCovers {
  // Whether give_back brings the XORs back (else they are counted afresh).
  static constexpr bool kKeepsXors = true;
  // The designs the layout can hold.
  static bool fits(std::size_t) { return true; }
  // Slot s is now formation f's one cover: its XOR says so already.
  static void became_sole(EngineState&, std::uint32_t, std::uint32_t) {}
  // A game joins, leaves or changes.
  static void joined(EngineState&, std::uint32_t) {}
  static void left(EngineState&, std::uint32_t) {}
  static void changed(EngineState&, std::uint32_t) {}
};

struct CountsAndXors : XorsNameTheCovers {
  // The lists an update writes, held in locals for a loop of updates.
  struct Entries {
    std::uint16_t* counts;
    std::uint32_t* xors;
    [[gnu::always_inline]] FetchList fetch(std::uint32_t f) const { return FetchList{{counts + f, xors + f}, 2}; }
    // The common case of a gain (loss): a formation that keeps more than
    // one cover. False, with nothing changed, for the rest.
    [[gnu::always_inline]] bool gain(std::uint32_t f, std::uint32_t s) const {
      if (counts[f] <= 1) return false;
      ++counts[f];
      xors[f] ^= s;
      return true;
    }
    [[gnu::always_inline]] bool lose(std::uint32_t f, std::uint32_t s) const {
      if (counts[f] <= 2) return false;
      --counts[f];
      xors[f] ^= s;
      return true;
    }
  };
  static Entries entries(EngineState& state) { return {state.cover_count.data(), state.cover_xor.data()}; }
  // The same lists for fetches only.
  static FetchList fetch(const EngineState& state, std::uint32_t f) {
    return FetchList{{state.cover_count.data() + f, state.cover_xor.data() + f}, 2};
  }

  static std::uint32_t count(const EngineState& state, std::uint32_t f) { return state.cover_count[f]; }
  // Formation f's count set to `count` and slot s added to or taken from its covers.
  static void set(EngineState& state, std::uint32_t f, std::uint32_t count, std::uint32_t s) {
    state.cover_count[f] = static_cast<std::uint16_t>(count);
    state.cover_xor[f] ^= s;
  }
  // The one cover of f, which slot s is about to join.
  static std::uint32_t sole_before_gain(const EngineState& state, std::uint32_t f, NumberMask, std::uint32_t) {
    return state.cover_xor[f];
  }
  // The cover of f other than slot s, which is about to leave its two.
  static std::uint32_t other_before_loss(const EngineState& state, std::uint32_t f, NumberMask, std::uint32_t s) {
    return state.cover_xor[f] ^ s;
  }

  // The layout is the other phases' own: nothing moves in or out.
  static void take(EngineState&) {}
  static void give_back(EngineState&) {}
};

}  // namespace zelmor
