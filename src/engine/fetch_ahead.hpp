#pragma once
// Visits of ranked formations with their counts fetched ahead: a large set's
// counts lie far apart, and a fetch issued kFetchAhead visits before its own
// has mostly arrived when the visit comes. add_game and remove_game visit so
// on large sets, and the reduction's exchanges always.
#include <cstddef>

#include "engine/tuning.hpp"

namespace zelmor {

// Calls visit(i) for i < n in order. With Ahead, fetch(i) comes kFetchAhead
// visits before visit(i) (the first ones' all before the first visit).
template <bool Ahead, class Fetch, class Visit>
[[gnu::always_inline]] inline void visit_ranked(std::size_t n, Fetch&& fetch, Visit&& visit) {
  std::size_t i = 0;
  if constexpr (Ahead) {
    for (; i < n && i < kFetchAhead; ++i) fetch(i);
    for (i = 0; i + kFetchAhead < n; ++i) {
      fetch(i + kFetchAhead);
      visit(i);
    }
  }
  for (; i < n; ++i) visit(i);
}

}  // namespace zelmor
