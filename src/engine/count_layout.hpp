#pragma once
// How the reduction lays out the per-formation counts it updates: one
// layout per reduction, chosen from the design's size before its first
// update, and the whole reduction compiled for it. Every layout keeps the
// same counts and the same sole lists, so each gives the same run; they
// differ in what an update reads and writes. Each is a type of its own that
// says what it keeps and why:
//
//   layout         design
//   NarrowCovers   at most kMostNarrowSlots slots and kMostNarrowFormations
//                  formations: count and XOR in one 2-byte entry
//                  (narrow_covers.hpp): Rule (20..24,8..10,5,6), (20,10,5,5)
//   ByteCounts     at most kMostSlotsSearched slots: one byte per formation,
//                  a formation's other cover searched among the games
//                  (byte_counts.hpp): Rule (35..45,6,3,6), (34,21,5,6)
//   PackedCovers   more slots, which the byte counts cannot name: count and
//                  XOR in one 6-byte entry (packed_covers.hpp)
//   CountsAndXors  never chosen: the other phases' two lists
//                  (counts_and_xors.hpp), the reference for the layout test
#include <cstddef>
#include <optional>

#include "engine/byte_counts.hpp"
#include "engine/counts_and_xors.hpp"
#include "engine/engine_state.hpp"
#include "engine/narrow_covers.hpp"
#include "engine/packed_covers.hpp"

namespace zelmor {

enum class CountLayout { ByteCounts, NarrowCovers, PackedCovers, CountsAndXors };

// The designs whose reduction finds a formation's other cover among the
// games rather than keeping the XORs: all whose slots the byte counts name.
// Only a count falling to 1 searches, and only the present games (a fifth
// of the slots), so the search stays cheap on thousands of slots, where the
// packed covers' entries, six times the bytes', wait on memory: Rule
// (43,6,3,6) and (45,6,3,6) 1.4x and 1.6x faster with the byte counts, 45 in
// 113 MiB against 161 (bench/HISTORY.md).
inline constexpr std::size_t kMostSlotsSearched = kMostNamedSlots;

// The formations of the designs whose reduction keeps NarrowCovers: their
// entries fit the second-level cache with room to spare, where a count
// falling to 1 is common enough for the byte counts' search to weigh. On
// larger sets the bytes' density wins: Rule (35,6,3,6), 1.6 M formations,
// ran 0.86x on narrow covers, (30,6,3,6), 594 k, level.
inline constexpr std::size_t kMostNarrowFormations = std::size_t{1} << 18;

// The layout for a reduction of a design of `slots` slots and `formations`
// formations.
CountLayout choose_count_layout(std::size_t slots, std::size_t formations);

// The layout of the reduction that starts on this state: the chosen one, or
// the one forced for tests where it fits the design.
CountLayout reduction_count_layout(const EngineState& state);

// For tests, between runs: every reduction started after this call keeps
// its counts in `layout`, or again as choose_count_layout says (nullopt).
void force_count_layout(std::optional<CountLayout> layout);

// Calls f(Layout{}) with the layout's type.
template <class F>
decltype(auto) with_count_layout(CountLayout layout, F&& f) {
  switch (layout) {
    case CountLayout::NarrowCovers: return f(NarrowCovers{});
    case CountLayout::PackedCovers: return f(PackedCovers{});
    case CountLayout::CountsAndXors: return f(CountsAndXors{});
    case CountLayout::ByteCounts: break;
  }
  return f(ByteCounts{});
}

}  // namespace zelmor
