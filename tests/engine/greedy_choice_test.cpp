#include "engine/greedy_choice.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "engine/cpu_paths.hpp"
#include "engine/subset_walk.hpp"

namespace zelmor {
namespace {

// The choice as the scan in slot order makes it, with a draw per tie.
std::uint32_t scan_in_order(const std::vector<NumberMask>& games, const std::vector<std::uint8_t>& present,
                            NumberMask formation, SplitMix64& rng) {
  std::uint32_t choice = 0;
  unsigned best = 0;
  std::uint64_t ties = 0;
  for (std::size_t s = 0; s < games.size(); ++s) {
    if (present[s] == 0) continue;
    const unsigned c = bit_count(games[s] & formation);
    if (c > best) {
      best = c;
      ties = 1;
      choice = static_cast<std::uint32_t>(s);
    } else if (c == best) {
      ++ties;
      if (rng.next_index(ties) == 0) choice = static_cast<std::uint32_t>(s);
    }
  }
  return choice;
}

NumberMask random_set(std::mt19937_64& gen, unsigned v, unsigned size) {
  NumberMask g = 0;
  while (bit_count(g) < size) g |= NumberMask{1} << (gen() % v);
  return g;
}

// Designs of a few to a few hundred slots (whole and partial 64-slot words),
// some free, against formations that share many, few or no numbers with them:
// the same slot and the same generator state afterwards as the plain scan.
TEST(GreedyChoice, MatchesTheScanInSlotOrderAndItsDraws) {
  struct Case {
    unsigned v, k, m;
    std::size_t slots;
  };
  const Case cases[] = {{15, 6, 5, 1},   {15, 6, 5, 45},  {15, 6, 5, 64}, {18, 6, 6, 130},
                        {30, 6, 6, 300}, {64, 3, 2, 200}, {12, 2, 2, 7}};
  std::mt19937_64 gen(20);
  GreedyScratch scratch;
  for (const Case& c : cases) {
    std::vector<NumberMask> games(c.slots);
    std::vector<std::uint8_t> present(c.slots);
    for (int round = 0; round < 300; ++round) {
      for (std::size_t s = 0; s < c.slots; ++s) {
        games[s] = random_set(gen, c.v, c.k);
        present[s] = gen() % 5 != 0 ? 1 : 0;
      }
      const NumberMask formation = random_set(gen, c.v, c.m);
      SplitMix64 plain{gen()};
      SplitMix64 fast = plain;
      const std::uint32_t expected = scan_in_order(games, present, formation, plain);
      EXPECT_EQ(greedy_slot(games.data(), present.data(), c.slots, formation, scratch, fast), expected)
          << "v " << c.v << ", slots " << c.slots << ", round " << round;
      EXPECT_EQ(fast.state, plain.state);
    }
  }
}

// The memo gives the plain scan's choice and draws when it asks the same
// formations again, and follows what a change of the design moves: an
// exchange of one number (told by exchanged) or any other change (forget_all).
// Both kinds: entries of the top slots listed, and the slots' counts added
// up from per-number slot sets where there are at most 64 (the edge at 64;
// a t low enough that some listed entries are dropped), each on this
// processor's paths and on the portable ones.
TEST(GreedyChoice, MemoMatchesTheScanAndForgetsWhatAChangeMoves) {
  struct Case {
    unsigned v, k, t, m;
    std::size_t slots;
  };
  const Case cases[] = {{15, 6, 3, 5, 45},  {15, 6, 4, 5, 64},  {15, 6, 4, 6, 22}, {15, 6, 7, 5, 40},
                        {18, 6, 4, 6, 130}, {64, 3, 2, 2, 200}, {12, 2, 1, 2, 7}};
  std::mt19937_64 gen(21);
  for (const bool portable : {false, true}) {
    force_portable_paths(portable);
    for (const Case& c : cases) {
      GreedyMemo listed;
      GreedyMemo sliced(c.slots, std::min(c.k, c.m));
      std::vector<NumberMask> games(c.slots);
      std::vector<std::uint8_t> present(c.slots);
      for (std::size_t s = 0; s < c.slots; ++s) {
        games[s] = random_set(gen, c.v, c.k);
        present[s] = gen() % 5 != 0 ? 1 : 0;
      }
      std::vector<NumberMask> formations(6);
      for (NumberMask& f : formations) f = random_set(gen, c.v, c.m);
      for (int change = 0; change < 60; ++change) {
        for (int ask = 0; ask < 20; ++ask) {
          const auto key = static_cast<std::uint32_t>(gen() % formations.size());
          SplitMix64 plain{gen()};
          const SplitMix64 start = plain;
          const std::uint32_t expected = scan_in_order(games, present, formations[key], plain);
          for (GreedyMemo* memo : {&listed, &sliced}) {
            SplitMix64 fast = start;
            EXPECT_EQ(memo->choose(games.data(), present.data(), c.slots, formations[key], key, fast), expected)
                << "v " << c.v << ", slots " << c.slots << ", change " << change << ", ask " << ask << ", portable "
                << portable;
            EXPECT_EQ(fast.state, plain.state);
          }
        }
        std::size_t s = gen() % c.slots;
        if (change % 10 == 9) {
          present[s] ^= 1;
          listed.forget_all();
          sliced.forget_all();
        } else {
          // One number of a present game out, one of the formations' numbers
          // in (so that the exchange meets them), as the annealing's moves do.
          while (present[s] == 0) s = gen() % c.slots;
          const NumberMask outside = full_mask(c.v) & ~games[s];
          NumberMask in = formations[gen() % formations.size()] & outside;
          if (in == 0) in = outside;
          SplitMix64 pick{gen()};
          const NumberMask out = pick.pick_member(games[s]);
          in = pick.pick_member(in);
          const NumberMask game = games[s];
          games[s] = (game & ~out) | in;
          listed.exchanged(static_cast<std::uint32_t>(s), game, out, in, c.t);
          sliced.exchanged(static_cast<std::uint32_t>(s), game, out, in, c.t);
        }
      }
    }
  }
  force_portable_paths(false);
}

// The generator state whose next draw mixes to `mixed` before SplitMix64's
// last step (z ^ (z >> 31)): its two multiply-and-shift steps undone.
std::uint64_t state_before(std::uint64_t mixed) {
  auto inverse = [](std::uint64_t c) {
    std::uint64_t x = c;  // Newton's iteration doubles the correct low bits.
    for (int i = 0; i < 6; ++i) x *= 2 - c * x;
    return x;
  };
  auto unshift = [](std::uint64_t y, unsigned s) {
    std::uint64_t x = y;
    for (unsigned done = s; done < 64; done += s) x = y ^ (x >> s);
    return x;
  };
  std::uint64_t z = unshift(mixed * inverse(SplitMix64::kMix2), 27);
  z = unshift(z * inverse(SplitMix64::kMix1), 30);
  return z - SplitMix64::kIncrement;
}

// The memo settles ties from the last one back, with a test made a step
// short of each draw, which its top 31 bits decide unless they equal the
// bound's, or eight ties a step with whole draws: draws made to meet that
// case, on either side of the bound, for the first tie it weighs, give the
// plain scan's choice and draws, for counts of ties within and across
// blocks of eight.
TEST(GreedyChoice, TiesWhoseDrawsMeetTheBoundInTheirTopBitsMatchTheScan) {
  for (std::size_t n : {2, 3, 7, 8, 9, 28, 64}) {
    // n present slots with the same game: every one is tied at the top.
    const std::vector<NumberMask> games(n, NumberMask{0b111});
    const std::vector<std::uint8_t> present(n, 1);
    const std::uint64_t bound = ~std::uint64_t{0} / n;  // the largest draw that gives index 0 of n
    for (const std::uint64_t low : {std::uint64_t{0}, std::uint64_t{1} << 20, (std::uint64_t{1} << 33) - 1}) {
      const std::uint64_t mixed = (bound >> 33 << 33) | low;
      // The last tie's draw is the (n - 1)-th from here.
      const std::uint64_t at = state_before(mixed) - (n - 2) * SplitMix64::kIncrement;
      SplitMix64 plain{at};
      const std::uint32_t expected = scan_in_order(games, present, 0b011, plain);
      GreedyMemo listed;
      GreedyMemo sliced(n, 3);
      for (GreedyMemo* memo : {&listed, &sliced}) {
        SplitMix64 fast = SplitMix64{at};
        EXPECT_EQ(memo->choose(games.data(), present.data(), n, 0b011, 0, fast), expected) << n << " ties, " << low;
        EXPECT_EQ(fast.state, plain.state);
      }
    }
  }
}

}  // namespace
}  // namespace zelmor
