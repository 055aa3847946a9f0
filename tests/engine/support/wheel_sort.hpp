#pragma once
// Wheel order for lists of games the tests and benchmarks build: the engine
// sorts its designs itself, with the same comparison.
#include <algorithm>

#include "engine/combinatorics.hpp"

namespace zelmor::testing {

// Puts games into Wheel order: up to 20 games by straight insertion, longer
// lists by an unstable sort with the same order.
inline void sort_games(Wheel& games) {
  if (games.size() <= 1) return;
  if (games.size() <= 20) {
    for (std::size_t i = 1; i < games.size(); ++i) {
      const NumberMask game = games[i];
      std::size_t j = i;
      for (; j > 0 && wheel_before(game, games[j - 1]); --j) games[j] = games[j - 1];
      games[j] = game;
    }
    return;
  }
  std::sort(games.begin(), games.end(), wheel_before);
}

}  // namespace zelmor::testing
