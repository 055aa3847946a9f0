#pragma once
// For sets of t = m: per game and number, how many of the game's formations
// that hold the number have the game for their single cover. Taking out
// from a game uncovers exactly those formations of it that hold out and
// that no other game covers, so a move's losses are one load, where the
// counted losses loaded a mask state per A subset until the sure rejection
// (most moves are rejected, and each loaded a third of its 35 states on
// anneal (18,8,4,4)). An accepted exchange moves the row of every game whose
// single covers it changes: one row change per formation it moves across
// one cover, listed without a branch and applied after the counts. Against
// the counted losses, anneal (17,8,4,4) ran 1.15x, (18,8,4,4) 1.16x and
// (20,10,5,5), whose moves meet 126 pairs, 1.86x.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/cpu_paths.hpp"
#include "engine/engine_state.hpp"
#include "engine/number_mask.hpp"

namespace zelmor {

class SoleNumberCounts {
 public:
  // A row of 64 bytes per slot, a byte per number: a game's count of a
  // number is at most its formations holding it, C(k - 1, t - 1).
  static constexpr std::size_t kRow = 64;
  static constexpr std::size_t kMostCount = 255;

  // One row's change: f's numbers gain a formation (up) or lose one. In 16
  // bytes, where two masks took 24.
  struct Change {
    std::uint32_t row;  // the slot times kRow
    std::uint32_t up;   // 1 or 0
    NumberMask f;
  };

  // On only where asked for.
  explicit SoleNumberCounts(bool on) : on_(on), wide_(on && cpu_paths().avx512_counts) {}
  bool on() const { return on_; }

  // From the counts, after any change the annealing does not make itself.
  void rebuild(const EngineState& state) {
    if (!on_) return;
    rows_.assign(state.games.size() * kRow, 0);
    for (std::uint32_t f = 0; f < state.cover_count.size(); ++f) {
      if (state.cover_count[f] != 1) continue;
      std::uint8_t* row = rows_.data() + std::size_t{state.cover_xor[f]} * kRow;
      for (NumberMask rest = state.rank.unrank(f); rest != 0; rest &= rest - 1) ++row[std::countr_zero(rest)];
    }
  }

  // The formations of slot's game that hold out and that it alone covers.
  std::uint32_t losses(std::uint32_t slot, NumberMask out) const {
    return rows_[std::size_t{slot} * kRow + static_cast<std::size_t>(std::countr_zero(out))];
  }

  // Room for the changes of an exchange's gains and losses.
  void reserve(std::size_t formations) {
    if (on_ && changes_.size() < formations) changes_.resize(formations);
  }
  Change* room() { return changes_.data(); }

  // Applies the first n changes of room().
  void apply(std::size_t n);

 private:
  std::vector<std::uint8_t> rows_;
  std::vector<Change> changes_;
  bool on_;
  bool wide_;  // whether a change moves its row in one AVX-512 step
};

}  // namespace zelmor
