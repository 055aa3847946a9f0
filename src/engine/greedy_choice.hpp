#pragma once
// The annealing's greedy choice of a game: among the present games sharing
// the most numbers with a formation, each equally likely, by a draw for every
// tie met in slot order (also at 0 common numbers).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

#include "engine/combinatorics.hpp"
#include "engine/cpu_paths.hpp"
#include "engine/number_mask.hpp"
#include "engine/tie_draws.hpp"
#include "engine/tuning.hpp"

namespace zelmor {

// Scratch of the greedy choice, grown with the slots.
struct GreedyScratch {
  std::vector<std::int8_t> common;  // per slot: numbers in common, -1 when free
  std::vector<std::uint64_t> ties;  // per 64 slots: those at the most in common
};

// The slot the scan in slot order would choose, with the generator advanced
// exactly as by that scan. The scan keeps the best count so far and the
// number of slots tied at it: a larger count takes the slot and resets the
// ties to 1, an equal one counts one more tie n and takes the slot when
// next_index(n) is 0.
std::uint32_t greedy_slot(const NumberMask* games, const std::uint8_t* present, std::size_t slots, NumberMask formation,
                          GreedyScratch& scratch, SplitMix64& rng);

// greedy_slot for a design that changes rarely between choices: the
// annealing rejects most moves, so the same few uncovered formations are
// weighed against the same design again and again. Per formation it keeps
// the slots tied at the top and the draws before the first of them until the
// design changes in a way that can move them; only the draws that settle the
// ties are made again. The entries came with the loss memo and the gain
// sets (goals steps 5 and 6 in bench/HISTORY.md). Sets of up to 64 slots keep
// no entries: per number the set of present slots whose game holds it,
// summed bit-sliced for each choice, where a fifth of the default set's
// choices had refilled an entry and every accepted exchange brought entries
// up to date (7.88 G -> 7.36 G instructions on the default set).
class GreedyMemo {
 public:
  GreedyMemo() = default;
  // For a run of at most 64 slots (choose is never asked about more) whose
  // games and formations share at most most_common numbers (min(k, m)): no
  // entries, but per number the set of present slots whose game holds it.
  // A choice adds up the sets of the formation's numbers bit-sliced, three
  // planes of a count per slot, and takes the ties, the draws before the
  // first of them and the i-th of them from those planes with a few bit
  // operations each; an exchange moves one slot between two sets.
  GreedyMemo(std::size_t slots, unsigned most_common)
      : sliced_(slots <= 64 && most_common < 8), most_common_(most_common), vector_draws_(cpu_paths().avx512_draws) {}

  // key: the formation's index.
  std::uint32_t choose(const NumberMask* games, const std::uint8_t* present, std::size_t slots, NumberMask formation,
                       std::uint32_t key, SplitMix64& rng);
  // choose with the choice from the slot sets inline where they are built
  // (the annealing's moves take it into their loop, compiled for Bits):
  // three calls a choice cost a tenth of it.
  template <class Bits>
  [[gnu::always_inline]] std::uint32_t choose_with(const NumberMask* games, const std::uint8_t* present,
                                                   std::size_t slots, NumberMask formation, std::uint32_t key,
                                                   SplitMix64& rng) {
    if (sliced_ && built_) {
      const SlicedChoice choice = sliced_choice<Bits>(with_, present_, formation, most_common_, vector_draws_, rng);
      if (choice.decided) return choice.slot;
    }
    return choose(games, present, slots, formation, key, rng);
  }
  // The game in the present `slot` (`game` before) exchanged `out` for `in`: only
  // formations holding one of the two and not the other see its common
  // numbers change, and of those only the ties of the formations whose first
  // top slot lies before it, or that it joins or leaves at the top, move.
  // t: the common numbers that cover a formation.
  void exchanged(std::uint32_t slot, NumberMask game, NumberMask out, NumberMask in, unsigned t);
  // Any other change of the design.
  void forget_all() {
    std::fill(std::begin(kept_), std::end(kept_), std::uint64_t{0});
    built_ = false;
  }

 private:
  // Direct-mapped by formation index. 256, not 64: the default set's 23 or
  // so uncovered formations met another's entry in 64 on 0.68 M of its 5.1 M
  // greedy choices.
  static constexpr std::uint32_t kEntries = 256;
  static constexpr std::uint32_t kWords = kEntries / 64;
  struct Entry {
    std::uint64_t skipped = 0;  // draws before the first top slot
    std::uint32_t key = 0;
    std::uint16_t ties = 0;                // slots at the top
    std::uint16_t top = 0;                 // their numbers in common with the formation
    std::uint32_t slot[kGreedyTies] = {};  // the top slots in slot order
  };
  // choose for a formation whose entry holds nothing or another's ties:
  // out of line, so that a choice from a kept entry costs little more than
  // its draws.
  [[gnu::noinline]] std::uint32_t choose_afresh(std::uint32_t at, const NumberMask* games, const std::uint8_t* present,
                                                std::size_t slots, NumberMask formation, std::uint32_t key,
                                                SplitMix64& rng);
  // Entry `at` now holds this formation's ties.
  void keep(std::uint32_t at, NumberMask formation, std::uint32_t key);
  // The choice from the per-number slot sets, built first after a change
  // that exchanged does not tell.
  std::uint32_t choose_sliced(const NumberMask* games, const std::uint8_t* present, std::size_t slots,
                              NumberMask formation, SplitMix64& rng);
  void build(const NumberMask* games, const std::uint8_t* present, std::size_t slots);
  bool sliced_ = false;
  bool built_ = false;
  unsigned most_common_ = 0;
  bool vector_draws_ = false;    // whether the ties are settled by settle_index_avx512
  std::uint64_t present_ = 0;    // sliced: the present slots
  std::uint64_t with_[64] = {};  // sliced: per number, the present slots whose game holds it
  std::vector<Entry> entries_ = std::vector<Entry>(kEntries);
  NumberMask formations_[kEntries] = {};
  std::uint64_t kept_[kWords] = {};  // bit i: entry i holds its formation's ties
  // Per number, the entries whose formation holds it: an exchange meets the
  // entries of holding[out] ^ holding[in], where a pass over the entries
  // tests two numbers of each (about 8 instructions an entry).
  std::uint64_t holding_[64][kWords] = {};
  GreedyScratch scratch_;
};

}  // namespace zelmor
