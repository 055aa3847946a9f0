#include "engine/annealing_memos.hpp"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/cover_extensions.hpp"
#include "engine/cpu_paths.hpp"
#include "engine/exchange_weighing.hpp"
#include "engine/subset_walk.hpp"

namespace zelmor {
namespace {

NumberMask random_set(std::mt19937_64& gen, unsigned v, unsigned size) {
  NumberMask g = 0;
  while (bit_count(g) < size) g |= NumberMask{1} << (gen() % v);
  return g;
}

NumberMask random_member(std::mt19937_64& gen, NumberMask mask) {
  for (std::uint64_t skip = gen() % bit_count(mask); skip > 0; --skip) mask &= mask - 1;
  return lowest_number(mask);
}

// A move drawn as the annealing draws one: a slot, a number of its game
// going out and one from outside it coming in.
struct DrawnMove {
  std::uint32_t slot;
  NumberMask out;
  NumberMask in;
};
DrawnMove random_move(std::mt19937_64& gen, const EngineState& state) {
  const auto slot = static_cast<std::uint32_t>(gen() % state.games.size());
  const NumberMask out = random_member(gen, state.games[slot]);
  const NumberMask in = random_member(gen, state.full_mask & ~state.games[slot]);
  return {slot, out, in};
}

// The formations kept|a|b with `covers` covers, a the t - 1 of the rest of
// the slot's game but out, b the m - t of the numbers neither in the game nor
// in: with out kept and one cover, the losses of exchanging out for in; with
// in kept and none, its gains.
std::int64_t fresh_count(const EngineState& state, std::uint32_t slot, NumberMask out, NumberMask in, NumberMask kept,
                         std::uint32_t covers) {
  const ParamsDto& p = state.params;
  const NumberMask game = state.games[slot];
  std::int64_t count = 0;
  for_each_subset(game & ~out, p.t - 1, [&](NumberMask a) {
    return for_each_subset(state.full_mask & ~game & ~in, p.m - p.t, [&](NumberMask b) {
      count += state.cover_count[state.rank(kept | a | b)] == covers;
      return true;
    });
  });
  return count;
}

std::int64_t fresh_losses(const EngineState& state, std::uint32_t slot, NumberMask out, NumberMask in) {
  return fresh_count(state, slot, out, in, out, 1);
}

// Asked again after accepted exchanges (the memo told as the annealing tells
// it, before the counts change), the memo gives the count made afresh: from
// the mask states on sets of up to 16 numbers, from the counts past them, in
// a table of one entry per slot and number and in the direct-mapped one.
TEST(LossMemo, EqualsAFreshCountAfterAcceptedExchanges) {
  struct Case {
    ParamsDto p;
    std::size_t games;
  };
  const Case cases[] = {
      {{15, 6, 4, 5}, 40},   // mask states, an entry per slot and number
      {{15, 6, 4, 5}, 300},  // more than 256 slots: the direct-mapped table
      {{18, 6, 4, 6}, 30},   // counts by rank
      {{14, 5, 1, 3}, 25},   // t = 1: each A is empty
      {{12, 4, 4, 6}, 20},   // t = k: the game's other numbers are the one A
  };
  std::mt19937_64 gen(31);
  for (const Case& c : cases) {
    const ParamsDto& p = c.p;
    EngineState state = new_engine_state(p, 1);
    for (std::size_t g = 0; g < c.games; ++g) add_game(state, random_set(gen, p.v, p.k));
    const SubsetLister a_lister(p.k - 1, p.t - 1);
    const SubsetLister b_lister(p.v - p.k - 1, p.m - p.t);
    const SubsetLister all_b_lister(p.v - p.k, p.m - p.t);
    ASSERT_TRUE(LossMemo::fits(a_lister.count() * all_b_lister.count()));
    LossMemo memo(a_lister, all_b_lister, p, state.games.size());
    MaskStates mask_states(state);
    mask_states.rebuild(state);
    const std::size_t pairs = a_lister.count() * b_lister.count();
    std::vector<NumberMask> as(a_lister.count());
    std::vector<NumberMask> bs(b_lister.count());
    ExchangeFormations formations;
    formations.reserve(pairs);
    int accepted = 0;
    for (int move = 0; move < 400; ++move) {
      const auto [slot, out, in] = random_move(gen, state);
      const NumberMask game = state.games[slot];
      const std::int64_t losses = with_rank_chunks(state.rank, [&](auto chunks) {
        return memo.losses<decltype(chunks)::value>(state, mask_states.data(), slot, out, in);
      });
      ASSERT_EQ(losses, fresh_losses(state, slot, out, in)) << "v " << p.v << ", move " << move;
      // Most moves are rejected, as in the annealing; one in three is taken.
      if (gen() % 3 != 0) continue;
      a_lister.list(game & ~out, as.data());
      b_lister.list(state.full_mask & ~game & ~in, bs.data());
      with_rank_chunks(state.rank, [&](auto chunks) {
        rank_pairs<decltype(chunks)::value>(state, out, in, as.data(), as.size(), bs.data(), bs.size(), formations);
      });
      memo.exchanging<PortableBits>(state, slot, game, formations, pairs);
      apply_swap(state, slot, out, in, formations.gains.data(), formations.losses.data(), pairs);
      mask_states.refresh(state, formations.gains.data(), pairs);
      mask_states.refresh(state, formations.losses.data(), pairs);
      ++accepted;
    }
    EXPECT_GT(accepted, 100);
  }
}

std::int64_t fresh_gains(const EngineState& state, std::uint32_t slot, NumberMask out, NumberMask in) {
  return fresh_count(state, slot, out, in, in, 0);
}

// Calls body with a value of the cover extensions' Half.
template <class Body>
decltype(auto) with_half(const CoverExtensions& e, Body&& body) {
  if (e.narrow()) return body(std::uint16_t{});
  return body(std::uint32_t{});
}

// The cover extensions, flipped for the formations an exchange moves across
// one cover or none (as the annealing lists them), weigh every move as a
// fresh count does, and equal a rebuild from the counts; t = 1 (empty A
// subsets), a full 16 numbers in the narrow entries and 17 and 25 in the
// wide ones are the edges of the shape they serve.
TEST(CoverExtensions, WeighAsAFreshCountAfterAcceptedExchanges) {
  const ParamsDto sets[] = {{15, 6, 4, 5}, {16, 7, 3, 4}, {10, 4, 1, 2}, {17, 6, 4, 5}, {25, 5, 2, 3}};
  std::mt19937_64 gen(37);
  for (const ParamsDto& p : sets) {
    EngineState state = new_engine_state(p, 1);
    for (int g = 0; g < 30; ++g) add_game(state, random_set(gen, p.v, p.k));
    const SubsetLister a_lister(p.k - 1, p.t - 1);
    const SubsetLister b_lister(p.v - p.k - 1, p.m - p.t);
    const std::vector<NumberMask> patterns = subset_patterns(a_lister);
    const std::size_t pairs = a_lister.count() * b_lister.count();
    CoverExtensions extensions(state, true);
    extensions.rebuild(state);
    extensions.reserve(2 * pairs);
    // Past 16 numbers, the single covers' sets alone as well, for the losses.
    CoverExtensions singles(state, true, true);
    singles.rebuild(state);
    std::vector<NumberMask> as(a_lister.count());
    std::vector<NumberMask> bs(b_lister.count());
    ExchangeFormations formations;
    formations.reserve(pairs);
    // A move drawn as the annealing draws it, weighed both ways.
    auto weigh = [&](const CoverExtensions& e, std::uint32_t slot, NumberMask out, NumberMask in) {
      const NumberMask game = state.games[slot];
      a_lister.list(game & ~out, as.data());
      const NumberMask outside = state.full_mask & ~game & ~in;
      return with_half(e, [&](auto half) {
        using Half = decltype(half);
        const std::int64_t delta =
            e.delta<PortableBits, Half>(as.data(), as.size(), out, in, outside, state.full_mask & ~game);
#ifdef ZELMOR_X86
        if (cpu_paths().quick_pdep) {
          EXPECT_EQ(e.delta_pdep<Half>(patterns.data(), patterns.size(), game & ~out, out, in, outside,
                                       state.full_mask & ~game),
                    delta);
        }
#endif
        return delta;
      });
    };
    int accepted = 0;
    for (int move = 0; move < 400; ++move) {
      const auto [slot, out, in] = random_move(gen, state);
      const NumberMask game = state.games[slot];
      ASSERT_EQ(weigh(extensions, slot, out, in),
                fresh_losses(state, slot, out, in) - fresh_gains(state, slot, out, in))
          << "v " << p.v << ", move " << move;
#ifdef ZELMOR_X86
      if (singles.singles_only() && cpu_paths().quick_pdep) {
        ASSERT_EQ(
            singles.losses_pdep(patterns.data(), patterns.size(), game & ~out, out, state.full_mask & ~game & ~in),
            fresh_losses(state, slot, out, in))
            << "v " << p.v << ", move " << move;
      }
#endif
      if (gen() % 3 != 0) continue;
      b_lister.list(state.full_mask & ~game & ~in, bs.data());
      with_rank_chunks(state.rank, [&](auto chunks) {
        rank_pairs<decltype(chunks)::value>(state, out, in, as.data(), as.size(), bs.data(), bs.size(), formations);
      });
      std::vector<std::uint16_t> before(pairs * 2);
      for (std::size_t i = 0; i < pairs; ++i) {
        before[i] = state.cover_count[formations.gains[i]];
        before[pairs + i] = state.cover_count[formations.losses[i]];
      }
      apply_swap(state, slot, out, in, formations.gains.data(), formations.losses.data(), pairs);
      NumberMask* crossing = extensions.room();
      std::size_t crossed = 0;
      auto tell = [&](std::uint16_t was, std::uint32_t f, NumberMask mask) {
        const std::uint16_t now = state.cover_count[f];
        if ((was == 1) != (now == 1)) crossing[crossed++] = mask;
        if ((was == 0) != (now == 0)) {
          with_half(extensions, [&](auto half) { extensions.flip_none<decltype(half)>(mask); });
        }
      };
      for (std::size_t i = 0; i < pairs; ++i) {
        tell(before[i], formations.gains[i], formations.gain_masks[i]);
        tell(before[pairs + i], formations.losses[i], formations.loss_masks[i]);
      }
      with_half(extensions, [&](auto half) { extensions.flip_single<decltype(half)>(crossing, crossed); });
      if (singles.singles_only()) singles.flip_single<SinglesOnly>(crossing, crossed);
      ++accepted;
    }
    EXPECT_GT(accepted, 100);
    CoverExtensions rebuilt(state, true);
    rebuilt.rebuild(state);
    for (int check = 0; check < 200; ++check) {
      const auto [slot, out, in] = random_move(gen, state);
      EXPECT_EQ(weigh(extensions, slot, out, in), weigh(rebuilt, slot, out, in));
    }
  }
}

}  // namespace
}  // namespace zelmor
