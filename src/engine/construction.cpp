/*
 * Builds the starting design by walking every formation in colex order. For each formation still
 * uncovered it adds one game: t of the formation's numbers, plus k - t fillers from the numbers
 * outside those t. Both are picked by rotating colex offsets that advance by random steps of 0 to
 * 2. Progress is published at a paced interval, and a cancel ends the walk early with false.
 */
#include "engine/engine_phases.hpp"
#include "engine/publication.hpp"

namespace zelmor {

bool construct_wheel(EngineState& state, SharedProgress& shared) {
  const ParamsDto p = state.params;
  const BinomialTable& c = state.binomial;
  const std::uint64_t rule_choices = c(p.m, p.t);              // t-subsets of a formation
  const std::uint64_t fill_choices = c(p.v - p.t, p.k - p.t);  // fillers outside them
  std::uint64_t o1 = 0;
  std::uint64_t o2 = 0;
  std::uint64_t walked = 0;
  const std::uint64_t per_game = formations_per_game(c, p);
  PublicationPace pace(state.work_per_publication);
  unlist_uncovered(state);
  // The i-th m-subset of the colex walk is formation i.
  for (u128 x = (u128{1} << p.m) - 1; (x >> p.v) == 0; x = next_combination(x)) {
    const auto formation = static_cast<NumberMask>(x);
    std::uint64_t work = 1;
    if (state.cover_count[walked] == 0) {
      o1 += state.rng.next_index(3);
      // Example with m = 6, t = 4: there are 15 rule choices, so o1 = 16 picks rank 1, the 1st,
      // 2nd, 3rd and 5th smallest numbers of the formation.
      const NumberMask kept = members_at(formation, unrank_colex(c, o1 % rule_choices, p.t));
      NumberMask filler = 0;
      if (p.k > p.t) filler = members_at(state.full_mask & ~kept, unrank_colex(c, o2 % fill_choices, p.k - p.t));
      // d is drawn before add_game but added to o2 only after, so this game's filler used the old
      // o2.
      const std::uint64_t d = state.rng.next_index(3);
      add_game(state, kept | filler);
      o2 += d;
      work += per_game;
    }
    ++walked;
    if (pace.step(state, kConstructionPeriod, work)) {
      publish_progress(state, shared, Phase::Constructing, 0.0, 0, walked);
      if (shared.cancel.load(std::memory_order_relaxed)) {
        list_uncovered(state);
        return false;
      }
    }
  }
  list_uncovered(state);
  record_best(state);
  publish_progress(state, shared, Phase::Constructing, 0.0, 0, walked);
  return true;
}

}  // namespace zelmor
