#pragma once
// For sets of one number outside the match (m - t = 1) of up to 32 numbers:
// per game, of the formations it alone covers and meets in t numbers (the
// only ones an exchange can uncover; one within the game keeps t of them),
// how many hold each number of the game, all of them and split by the one
// number outside the game each holds. Taking out from a game and putting in
// uncovers those that hold out and not in: a move's losses are two loads,
// where the cover extensions loaded an entry per A subset, and an accepted
// exchange moves two rows per formation it moves across one cover, in a
// table of a few lines per game, where the extensions flipped m entries
// each across the 2^v of their table. The exchanging game also moves the
// formations whose part in it the exchange changes without changing their
// counts: within it with out, and those meeting it with in. Against the
// extensions, with AVX-512: anneal (21,7,4,5) 1.13x, (20,7,4,5) 1.05x; on
// fewer pairs and without AVX-512 the extensions' flips cost less
// (kLeastSoleOutsidePairs).
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/cpu_paths.hpp"
#include "engine/engine_state.hpp"
#include "engine/number_mask.hpp"
#include "engine/subset_lister.hpp"

namespace zelmor {

class SoleOutsideCounts {
 public:
  // A row of 32 counts of 16 bits, one per number. Per slot, one row of all
  // the formations and one per number outside, and one that nothing reads
  // (for the changes of formations within a game).
  static constexpr std::size_t kRow = 32;
  static constexpr unsigned kMostNumbers = 32;

  // One formation that the game of `slot` came to cover alone (kUp) or no
  // longer does, with its numbers before the exchange or after it (kAfter).
  // Only the slot is read as the counts change: the game, loaded where the
  // cover's slot was, held up every formation's count update behind it. In
  // 8 bytes: the lists' stores, two per formation, were a tenth of an
  // accepted move at 16.
  static constexpr std::uint32_t kUp = 1;
  static constexpr std::uint32_t kAfter = 2;
  struct Change {
    std::uint32_t slot_how;  // the slot above the two bits of how
    std::uint32_t f;         // the formation (of up to 32 numbers)

    static Change of(std::uint32_t slot, std::uint32_t how, NumberMask f) {
      return {slot << 2 | how, static_cast<std::uint32_t>(f)};
    }
    std::uint32_t slot() const { return slot_how >> 2; }
    std::uint32_t how() const { return slot_how & 3; }
  };

  SoleOutsideCounts(const EngineState& state, bool on)
      : on_(on),
        wide_(on && cpu_paths().avx512_counts),
        block_((state.params.v + 2) * kRow),
        v_(state.params.v),
        // The t-subsets of a game's kept numbers, for the exchanging game.
        t_lister_(on ? state.params.k - 1 : 0, on ? state.params.t : 0),
        a_lister_(on ? state.params.k - 1 : 0, on ? state.params.t - 1 : 0),
        subsets_(t_lister_.count() + a_lister_.count()) {}
  bool on() const { return on_; }

  // From the counts, after any change the annealing does not make itself.
  void rebuild(const EngineState& state);

  // The formations that taking out from slot's game and putting in uncovers.
  std::int64_t losses(std::uint32_t slot, NumberMask out, NumberMask in) const {
    const std::uint16_t* block = rows_.data() + std::size_t{slot} * block_;
    const auto o = static_cast<std::size_t>(std::countr_zero(out));
    const auto i = static_cast<std::size_t>(std::countr_zero(in));
    return static_cast<std::int64_t>(block[o]) - static_cast<std::int64_t>(block[(1 + i) * kRow + o]);
  }

  // Room for the changes of an exchange's gains and losses: those of the
  // other games (room) and of the exchanging one (own_room).
  void reserve(std::size_t formations) {
    if (!on_ || changes_.size() >= formations) return;
    changes_.resize(formations);
    // and the formations whose counts stay, each of them twice at most
    own_.resize(formations + 2 * subsets_.size());
  }
  Change* room() { return changes_.data(); }
  Change* own_room() { return own_.data(); }

  // Applies the first n changes of room(), the first owned of own_room()
  // and the rest of the exchanging game's own: the game of slot (still in
  // state.games) takes out for in.
  void apply(const EngineState& state, std::size_t n, std::size_t owned, std::uint32_t slot, NumberMask out,
             NumberMask in);

 private:
  std::vector<std::uint16_t> rows_;
  std::vector<Change> changes_;
  std::vector<Change> own_;
  bool on_;
  bool wide_;            // whether a change moves each row in one AVX-512 step
  std::uint32_t block_;  // counts per slot
  unsigned v_;
  SubsetLister t_lister_;  // the t-subsets of a game's kept numbers
  SubsetLister a_lister_;  // and the (t - 1)-subsets
  std::vector<NumberMask> subsets_;
};

}  // namespace zelmor
