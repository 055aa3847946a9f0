#pragma once
// The pairs an annealing move meets: A, the t - 1 others of the game's k - 1
// kept numbers, and B, the m - t of the v - k - 1 numbers neither in the
// game nor coming in; the exchange of out for in changes the formations
// in|a|b and out|a|b. A rejected move leaves the design as it was, so the
// next one often draws the same game and numbers again: the lists are made
// again only when the masks they come from change.
#include <cstddef>
#include <vector>

#include "engine/engine_state.hpp"
#include "engine/exchange_weighing.hpp"
#include "engine/number_mask.hpp"
#include "engine/params.hpp"
#include "engine/subset_lister.hpp"

namespace zelmor {

// One drawn move: the slot, its game, and the numbers taken out and put in.
struct Move {
  std::uint32_t slot;
  NumberMask game;
  NumberMask out;
  NumberMask in;
};

class MovePairs {
 public:
  explicit MovePairs(const EngineState& state)
      : a_lister_(state.params.k - 1, state.params.t - 1),
        b_lister_(state.params.v - state.params.k - 1, state.params.m - state.params.t),
        // Without B subsets a move changes no formation and lists no A
        // subsets, of which there can then be far too many to hold.
        a_list_(b_lister_.count() != 0 ? a_lister_.count() : 0),
        b_list_(b_lister_.count()),
        patterns_(subset_patterns(a_lister_)),
        full_(state.full_mask) {}

  const SubsetLister& a_lister() const { return a_lister_; }
  std::size_t a_count() const { return a_lister_.count(); }
  std::size_t b_count() const { return b_lister_.count(); }
  std::size_t pairs() const { return a_count() * b_count(); }
  // The A subsets as patterns of positions among the kept numbers (for pdep).
  const NumberMask* patterns() const { return patterns_.data(); }
  // Whether the patterns are there (the lister stores its combinations).
  bool patterns_listed() const { return !patterns_.empty(); }
  // Whether a move's single B is empty (m = t).
  bool no_b() const { return b_lister_.r() == 0; }

  // What the lists of a move come from.
  static NumberMask a_source(const Move& move) { return move.game & ~move.out; }
  NumberMask b_source(const Move& move) const { return full_ & ~move.game & ~move.in; }

  const NumberMask* a_list(const Move& move) {
    const NumberMask source = a_source(move);
    if (source != a_listed_) {
      a_lister_.list(source, a_list_.data());
      a_listed_ = source;
    }
    return a_list_.data();
  }
  const NumberMask* b_list(const Move& move) {
    const NumberMask source = b_source(move);
    if (source != b_listed_) {
      b_lister_.list(source, b_list_.data());
      b_listed_ = source;
    }
    return b_list_.data();
  }

  // The ranks and masks of every pair of an accepted move whose weighing
  // did not rank them.
  void rank_all(const EngineState& state, const Move& move, ExchangeFormations& formations) {
    const NumberMask* as = a_list(move);
    const NumberMask* bs = b_list(move);
    with_rank_chunks(state.rank, [&](auto chunks) {
      rank_pairs<decltype(chunks)::value>(state, move.out, move.in, as, a_count(), bs, b_count(), formations);
    });
  }

 private:
  const SubsetLister a_lister_;
  const SubsetLister b_lister_;
  std::vector<NumberMask> a_list_;
  std::vector<NumberMask> b_list_;
  NumberMask a_listed_ = ~NumberMask{0};  // the masks a_list_ and b_list_ were made from
  NumberMask b_listed_ = ~NumberMask{0};
  const std::vector<NumberMask> patterns_;
  NumberMask full_;
};

}  // namespace zelmor
