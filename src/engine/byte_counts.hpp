#pragma once
// ByteCounts, the reduction's count layout on designs of at most
// kMostSlotsSearched slots (but the small ones of NarrowCovers, where the
// search below weighs): per formation one byte of its count up to
// kSaturated (cover_bytes), and no XOR. The reduction only asks whether a
// count is 0, 1, 2 or more, and the bytes of a large set (3.8 M formations
// at (40,6,3,6)) lie six times as dense in the caches as packed covers.
// Beside them cover_count holds, per formation, the exact count where the
// byte is saturated, the slot of its one cover where the byte is 1 (written
// only as a count reaches 1, and read where it rises from 1), and nothing
// of use otherwise. Where a count falls to 1 the remaining cover is searched
// among the present games (other_cover), which it keeps side by side.
// Figure: Rule (40,6,3,6) 10.8 -> 7.9 s against counts alone in 2 bytes;
// Rule (35..45,6,3,6) 1.4x to 1.7x the build of 2896d60; the sole slots and
// the large designs: bench/HISTORY.md.
#include <algorithm>
#include <cstdint>

#include "engine/engine_state.hpp"
#include "engine/fetch_ahead.hpp"

namespace zelmor {

inline constexpr std::uint8_t kSaturated = 255;

// The most slots a 2-byte cover_count entry names, and the bit above them.
inline constexpr std::size_t kMostNamedSlots = 32767;
inline constexpr std::uint16_t kSoleMark = 0x8000;

// The slot of the one present game other than slot s that meets the
// formation in at least t numbers, searched among ByteCounts' games.
std::uint32_t other_cover(const EngineState& state, NumberMask formation, std::uint32_t s);

struct ByteCounts {
  // Whether give_back brings the XORs back (else they are counted afresh).
  static constexpr bool kKeepsXors = false;
  // The list an update writes, held in a local: a byte written may be any
  // object to the compiler, so a loop through the state would read the list
  // again for every formation.
  struct Entries {
    std::uint8_t* bytes;
    [[gnu::always_inline]] FetchList fetch(std::uint32_t f) const { return FetchList{{bytes + f}, 1}; }
    // One cover more (fewer) of a formation that keeps more than one, below
    // saturation; false, with the byte unchanged, for the rest.
    [[gnu::always_inline]] bool gain(std::uint32_t f, std::uint32_t) const {
      std::uint8_t& b = bytes[f];
      if (b <= 1 || b >= kSaturated - 1) return false;
      b = static_cast<std::uint8_t>(b + 1);
      return true;
    }
    [[gnu::always_inline]] bool lose(std::uint32_t f, std::uint32_t) const {
      std::uint8_t& b = bytes[f];
      if (b <= 2 || b == kSaturated) return false;
      b = static_cast<std::uint8_t>(b - 1);
      return true;
    }
  };
  static Entries entries(EngineState& state) { return {state.cover_bytes.data()}; }
  static FetchList fetch(const EngineState& state, std::uint32_t f) {
    return FetchList{{state.cover_bytes.data() + f}, 1};
  }

  static std::uint32_t count(const EngineState& state, std::uint32_t f) {
    const std::uint8_t b = state.cover_bytes[f];
    return b < kSaturated ? b : state.cover_count[f];
  }
  static void set(EngineState& state, std::uint32_t f, std::uint32_t count, std::uint32_t) {
    state.cover_bytes[f] = count < kSaturated ? static_cast<std::uint8_t>(count) : kSaturated;
    if (count >= kSaturated) state.cover_count[f] = static_cast<std::uint16_t>(count);
  }
  static std::uint32_t sole_before_gain(const EngineState& state, std::uint32_t f, NumberMask, std::uint32_t) {
    return state.cover_count[f];
  }
  static std::uint32_t other_before_loss(const EngineState& state, std::uint32_t, NumberMask formation,
                                         std::uint32_t s) {
    return other_cover(state, formation, s);
  }

  static void became_sole(EngineState& state, std::uint32_t f, std::uint32_t s) {
    state.cover_count[f] = static_cast<std::uint16_t>(s);
  }

  // The designs whose slots cover_count can name, with its top bit to spare.
  static bool fits(std::size_t slots) { return slots <= kMostNamedSlots; }

  static void take(EngineState& state) {
    const std::size_t n = state.formation_count();
    // The XOR of a formation of one cover is that cover's slot: it goes
    // into the count, marked by the top bit (no count of a design this
    // small reaches it), before the XORs give their storage back to the
    // bytes, so the lists never hold more than they did.
    for (std::size_t f = 0; f < n; ++f) {
      if (state.cover_count[f] == 1) state.cover_count[f] = static_cast<std::uint16_t>(kSoleMark | state.cover_xor[f]);
    }
    release_list(state.cover_xor);
    state.cover_bytes.resize(n);
    for (std::size_t f = 0; f < n; ++f) {
      const std::uint16_t count = state.cover_count[f];
      if ((count & kSoleMark) != 0) {
        state.cover_bytes[f] = 1;
        state.cover_count[f] = static_cast<std::uint16_t>(count & ~kSoleMark);
      } else {
        state.cover_bytes[f] = static_cast<std::uint8_t>(std::min<std::uint16_t>(count, kSaturated));
      }
    }
    state.searched_place.assign(state.games.size(), kNoPosition);
    for (std::size_t slot = 0; slot < state.games.size(); ++slot) {
      if (state.present[slot] != 0) joined(state, static_cast<std::uint32_t>(slot));
    }
  }
  // The counts back in cover_count; the XORs are counted afresh by the caller.
  static void give_back(EngineState& state) {
    release_searched(state);
    for (std::size_t f = 0; f < state.formation_count(); ++f) {
      if (state.cover_bytes[f] < kSaturated) state.cover_count[f] = state.cover_bytes[f];
    }
    release_list(state.cover_bytes);
  }
  static void release_searched(EngineState& state) {
    release_list(state.searched_games);
    release_list(state.searched_slots);
    release_list(state.searched_place);
  }

  // The slot's game joins the games other_cover searches, leaves them (the
  // last one takes its place), or changes. The slot lists keep every slot
  // ever used (905 at (40,6,3,6)) while a reduction soon holds a fifth of
  // them, and a search of them all took 7 % of Rule (35,6,3,6).
  static void joined(EngineState& state, std::uint32_t slot) {
    if (slot >= state.searched_place.size()) state.searched_place.resize(slot + 1, kNoPosition);
    state.searched_place[slot] = static_cast<std::uint32_t>(state.searched_games.size());
    state.searched_games.push_back(state.games[slot]);
    state.searched_slots.push_back(slot);
  }
  static void left(EngineState& state, std::uint32_t slot) {
    const std::uint32_t place = state.searched_place[slot];
    const std::uint32_t last = state.searched_slots.back();
    state.searched_games[place] = state.searched_games.back();
    state.searched_slots[place] = last;
    state.searched_place[last] = place;
    state.searched_games.pop_back();
    state.searched_slots.pop_back();
    state.searched_place[slot] = kNoPosition;
  }
  static void changed(EngineState& state, std::uint32_t slot) {
    state.searched_games[state.searched_place[slot]] = state.games[slot];
  }
};

}  // namespace zelmor
