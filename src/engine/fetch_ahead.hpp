#pragma once
// Visits of ranked formations with their counts fetched ahead: a large set's
// counts lie far apart, and a fetch issued kFetchAhead visits before its own
// has mostly arrived when the visit comes. add_game and remove_game visit so
// on large sets, and the reduction's exchanges always.
#include <cstddef>

#include "engine/tuning.hpp"

namespace zelmor {

// The entries one visit will update, up to three lists' worth.
struct FetchList {
  const void* entries[3];
  unsigned count;
};

// Fetches, for a write, the entries of the FetchList addresses(at).
template <class Addresses>
[[gnu::always_inline]] inline void fetch_entries(Addresses& addresses, std::size_t at) {
  const FetchList list = addresses(at);
  for (unsigned e = 0; e < list.count; ++e) __builtin_prefetch(list.entries[e], 1);
}

// Calls visit(i) for i < n in order. With Ahead, the entries of
// addresses(i) (a FetchList) are fetched kFetchAhead visits before visit(i)
// (the first ones' all before the first visit). The fetches are issued in
// functions inlined by force, never in a caller's lambda: GCC 12 takes a
// function that only prefetches for one without effects and drops its
// calls, and so it did with the reduction's fetches for a while.
template <bool Ahead, class Addresses, class Visit>
[[gnu::always_inline]] inline void visit_ranked(std::size_t n, Addresses&& addresses, Visit&& visit) {
  std::size_t i = 0;
  if constexpr (Ahead) {
    for (; i < n && i < kFetchAhead; ++i) fetch_entries(addresses, i);
    for (i = 0; i + kFetchAhead < n; ++i) {
      fetch_entries(addresses, i + kFetchAhead);
      visit(i);
    }
  }
  for (; i < n; ++i) visit(i);
}

}  // namespace zelmor
