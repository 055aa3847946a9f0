#include <algorithm>
#include <array>
#include <bit>
#include <vector>

#include "engine/count_layout.hpp"
#include "engine/cpu_paths.hpp"
#include "engine/engine_phases.hpp"
#include "engine/fast_draws.hpp"
#include "engine/fetch_ahead.hpp"
#include "engine/publication.hpp"
#include "engine/sole_lists.hpp"
#include "engine/subset_lister.hpp"
#include "engine/subset_walk.hpp"
#include "engine/union_ranks.hpp"

namespace zelmor {

namespace {

// The subset lists an exchange attempt walks, sized once per reduction.
struct ExchangeLists {
  SubsetLister a_lister;                  // t-1 of the game's other k-1 numbers
  std::size_t b_count;                    // m-t subsets of the v-k numbers outside the game
  SubsetLister others_lister;             // m-t of the v-k-1 numbers neither in the game nor coming in
  std::vector<NumberMask> a_list;         // per exchange: a_lister's subsets
  std::vector<NumberMask> others;         // per exchange: others_lister's subsets
  std::array<NumberMask, 64> candidates;  // per attempt: the numbers that may replace each of the game's
  std::vector<std::uint32_t> ranks;       // per A subset: the ranks of its formations
  std::vector<NumberMask> formations;     // per batch: formations ranked by the byte tables
};

// The numbers that may replace each number L of the game, by L's place,
// in one pass over its sole list per attempt: every formation this game
// alone covers through L at exactly t numbers must keep a cover, so the
// incoming number has to lie in all of them, and an intersection does not
// depend on the order the formations are met. A formation meeting the game
// in more than t numbers, which no exchange of one number uncovers, is
// passed over. Per number tried, a pass of its own over the list took 9 %
// of Rule (22,9,5,6), most attempts trying every number of the game.
template <class Bits>
[[gnu::always_inline]] inline void list_candidates(const EngineState& state, std::uint32_t slot, NumberMask outside,
                                                   ExchangeLists& lists) {
  const NumberMask game = state.games[slot];
  const unsigned t = state.params.t;
  NumberMask* candidates = lists.candidates.data();
  for (NumberMask g = game; g != 0; g &= g - 1) candidates[std::countr_zero(g)] = outside;
  for (const NumberMask f : state.sole_formations[slot]) {
    NumberMask x = f & game;
    if (Bits::count(x) != t) continue;
    for (; x != 0; x &= x - 1) candidates[std::countr_zero(x)] &= f;
  }
}

// One gain (or loss) of a cover by the slot for each of the n ranked
// formations formation_of(i), in order, their entries fetched a few ahead.
// The layout's lists are held in locals: a byte written may be any object
// to the compiler, so a loop through the state read the lists again for
// every formation (17 instructions an update of the byte counts, 13 without).
template <class Layout, bool Gain, class FormationOf>
[[gnu::always_inline]] inline void count_ranked(EngineState& state, const std::uint32_t* ranks, std::size_t n,
                                                FormationOf&& formation_of, std::uint32_t slot) {
  const typename Layout::Entries entries = Layout::entries(state);
  visit_ranked<true>(
      n, [&](std::size_t y) { return entries.fetch(ranks[y]); },
      [&](std::size_t y) {
        count_listed<Layout, Gain>(
            state, entries, ranks[y], [&] { return formation_of(y); }, slot);
      });
}

// One gain (or loss) of a cover by the slot for x | a | b over the A
// subsets (outer) and the B subsets of `others` (inner), each A's formations
// ranked together as sums. With t = m there is no B, and the A subsets of
// `rest` are ranked at once. Where they are too few for sums, the
// formations are ranked a batch at a time by the byte tables.
template <class Layout, bool Gain, unsigned Chunks>
void count_exchanged(EngineState& state, std::uint32_t slot, NumberMask x, NumberMask rest, NumberMask others,
                     ExchangeLists& lists) {
  const ParamsDto& p = state.params;
  std::uint32_t* ranks = lists.ranks.data();
  const NumberMask* a_list = lists.a_list.data();
  const std::size_t a_count = lists.a_lister.count();
  const std::size_t b_count = lists.others_lister.count();
  const NumberMask* listed = lists.others.data();
  if (p.m == p.t && a_count >= UnionRanks::kWorth) {
    const UnionRanks unions(state.binomial, x, rest, p.t - 1);
    const std::size_t n = unions.write<false>(ranks, x, nullptr);
    count_ranked<Layout, Gain>(
        state, ranks, n, [&](std::size_t y) { return x | a_list[y]; }, slot);
    return;
  }
  if (p.m > p.t && b_count >= UnionRanks::kWorth) {
    for (std::size_t i = 0; i < a_count; ++i) {
      const NumberMask a = x | a_list[i];
      const UnionRanks unions(state.binomial, a, others, p.m - p.t);
      const std::size_t n = unions.write<false>(ranks, a, nullptr);
      count_ranked<Layout, Gain>(
          state, ranks, n, [&](std::size_t y) { return a | listed[y]; }, slot);
    }
    return;
  }
  const FormationRanker::View rank = state.rank.view();
  NumberMask* formations = lists.formations.data();
  // The batch's length is passed, not captured: captured, it lived on the
  // stack, where each formation stored might have changed it, and every
  // formation was loaded back to be ranked.
  const auto flush = [&](std::size_t count) {
    count_ranked<Layout, Gain>(
        state, ranks, count, [&](std::size_t y) { return formations[y]; }, slot);
  };
  std::size_t n = 0;
  for (std::size_t i = 0; i < a_count; ++i) {
    const NumberMask a = x | a_list[i];
    for (std::size_t y = 0; y < b_count; ++y) {
      const NumberMask formation = a | listed[y];
      formations[n] = formation;
      ranks[n] = rank.rank<Chunks>(formation);
      if (++n == kRankBatch) {
        flush(n);
        n = 0;
      }
    }
  }
  flush(n);
}

// swap_number, with the formations listed from the stored subset lists and
// counted as they are ranked (gains first, then losses, in swap_number's
// order), with the sole lists kept.
template <class Layout>
void exchange(EngineState& state, std::uint32_t slot, NumberMask out, NumberMask in, ExchangeLists& lists) {
  const NumberMask game = state.games[slot];
  if (lists.others_lister.count() != 0) {
    const NumberMask rest = game & ~out;
    const NumberMask others = state.full_mask & ~game & ~in;
    lists.a_lister.list(rest, lists.a_list.data());
    lists.others_lister.list(others, lists.others.data());
    with_rank_chunks(state.rank, [&](auto chunks) {
      count_exchanged<Layout, true, decltype(chunks)::value>(state, slot, in, rest, others, lists);
      count_exchanged<Layout, false, decltype(chunks)::value>(state, slot, out, rest, others, lists);
    });
  }
  finish_listed_swap<Layout>(state, slot, out, in);
}

// Tries each number L of the slot's game (drawn in turn) for an exchange
// that keeps every formation covered; true when one was made.
template <class Bits, class Layout>
[[gnu::always_inline]] inline bool try_exchange(EngineState& state, std::uint32_t slot, ExchangeLists& lists) {
  const NumberMask game = state.games[slot];
  const NumberMask outside = state.full_mask & ~game;
  if (lists.b_count == 0 || lists.a_lister.count() == 0) {
    // No formation passes through an exchange: any outside number will do.
    const NumberMask leave = Bits::draw(state.rng, game);
    ++state.moves;
    swap_listed_number<Layout>(state, slot, leave, Bits::draw(state.rng, outside));
    return true;
  }
  // With t = m every formation through the game lies inside it, so any
  // sole one through `leave` leaves no candidate and none leaves all of
  // outside: their union answers for every number at once.
  NumberMask sole_union = 0;
  if (state.params.t == state.params.m) {
    for (const NumberMask f : state.sole_formations[slot]) sole_union |= f;
  } else {
    list_candidates<Bits>(state, slot, outside, lists);
  }
  for (NumberMask rest = game; rest != 0;) {
    const NumberMask leave = Bits::draw(state.rng, rest);
    ++state.moves;
    const NumberMask candidates = state.params.t == state.params.m ? ((leave & sole_union) != 0 ? 0 : outside)
                                                                   : lists.candidates[std::countr_zero(leave)];
    if (candidates != 0) {
      exchange<Layout>(state, slot, leave, Bits::draw(state.rng, candidates), lists);
      return true;
    }
    rest &= ~leave;
  }
  return false;
}

using TryExchange = bool (*)(EngineState&, std::uint32_t, ExchangeLists&);

template <class Layout>
bool try_exchange_portable(EngineState& state, std::uint32_t slot, ExchangeLists& lists) {
  return try_exchange<PortableBits, Layout>(state, slot, lists);
}

#ifdef ZELMOR_X86
template <class Layout>
[[gnu::target("popcnt,bmi2")]] bool try_exchange_deposit(EngineState& state, std::uint32_t slot, ExchangeLists& lists) {
  return try_exchange<DepositBits, Layout>(state, slot, lists);
}
#endif

template <class Layout>
TryExchange exchange_kernel() {
#ifdef ZELMOR_X86
  if (cpu_paths().popcnt && cpu_paths().quick_pdep) {
    return try_exchange_deposit<Layout>;
  }
#endif
  return try_exchange_portable<Layout>;
}

}  // namespace

namespace {

template <class Layout>
bool reduce(EngineState& state, SharedProgress& shared, const RunRequest& request) {
  state.collect_redundant = true;
  for (std::size_t s = 0; s < state.games.size(); ++s) {
    if (state.present[s] != 0 && state.unique_count[s] == 0) state.redundant.push_back(static_cast<std::uint32_t>(s));
  }
  const ParamsDto& p = state.params;
  ExchangeLists lists{SubsetLister(p.k - 1, p.t - 1),
                      static_cast<std::size_t>(state.binomial(p.v - p.k, p.m - p.t)),
                      SubsetLister(p.v - p.k - 1, p.m - p.t),
                      {},
                      {},
                      {},
                      {},
                      {}};
  // Without B subsets an exchange changes no formation and lists no A
  // subsets, of which there can then be far too many to hold.
  if (lists.others_lister.count() != 0) lists.a_list.resize(lists.a_lister.count());
  lists.others.resize(lists.others_lister.count());
  lists.ranks.resize(std::max(kRankBatch, p.m == p.t ? lists.a_list.size() : lists.others.size()) + UnionRanks::kSlack);
  lists.formations.resize(kRankBatch);
  std::uint64_t attempts = 0;
  std::uint64_t fails = 0;
  // What an attempt ranks at most: the formations through each number it
  // tries, then those an exchange moves.
  const std::uint64_t per_attempt = std::uint64_t{p.k} * lists.a_lister.count() * lists.b_count +
                                    2 * lists.a_lister.count() * lists.others_lister.count();
  const std::uint64_t per_game = formations_per_game(state.binomial, p);
  PublicationPace pace(state.work_per_publication);
  const TryExchange try_exchange_now = exchange_kernel<Layout>();
  auto stopped = [&] {
    return shared.cancel.load(std::memory_order_relaxed) || time_limit_reached(state, request.time_limit);
  };
  for (;;) {
    while (!state.redundant.empty()) {
      const std::uint32_t s = state.redundant.back();
      state.redundant.pop_back();
      if (state.present[s] != 0 && state.unique_count[s] == 0) {
        remove_listed_game<Layout>(state, s);
        attempts = fails = 0;
        // Thousands of removals of wide games can take minutes.
        if (pace.work(per_game)) {
          settle_best(state);
          publish_progress(state, shared, Phase::Reducing, 0.0, 0, 0);
          if (stopped()) {
            record_best(state);
            return false;
          }
        }
      }
    }
    defer_best(state);
    const u128 budget = u128{state.game_count} * request.effort * state.params.k;
    if (u128{attempts} > budget || state.game_count == 0 || fails > 4 * state.game_count + 16) break;

    std::uint32_t slot;
    do {
      slot = static_cast<std::uint32_t>(draw_index(state.rng, state.games.size()));
    } while (state.present[slot] == 0);
    if (try_exchange_now(state, slot, lists)) {
      fails = 0;
    } else {
      ++fails;
    }
    ++attempts;

    if (pace.step(state, kReductionPeriod, per_attempt)) {
      settle_best(state);
      publish_progress(state, shared, Phase::Reducing, 0.0, 0, 0);
      if (stopped()) return false;
    }
  }
  state.collect_redundant = false;
  state.redundant.clear();
  settle_best(state);
  publish_progress(state, shared, Phase::Reducing, 0.0, 0, 0);
  return true;
}

}  // namespace

bool reduce_wheel(EngineState& state, SharedProgress& shared, const RunRequest& request, CountsAfterReduction counts) {
  return with_count_layout(reduction_count_layout(state), [&](auto layout) {
    using Layout = decltype(layout);
    keep_sole_lists<Layout>(state);
    const bool done = reduce<Layout>(state, shared, request);
    settle_best(state);
    const bool read_on = counts == CountsAfterReduction::kKept || (done && anneals_in_place(state, request));
    drop_sole_lists<Layout>(state, read_on ? CountsAfterSoleLists::kRestored : CountsAfterSoleLists::kDropped);
    return done;
  });
}

bool anneals_in_place(const EngineState& state, const RunRequest& request) {
  return request.anneal && (state.best_total < 3 || state.best_total == kNoBest);
}

}  // namespace zelmor
