// Wheel order: lexicographic order of the games' ascending number lists.
#include <algorithm>

#include "engine/combinatorics.hpp"

namespace zelmor {

bool wheel_before(NumberMask a, NumberMask b) {
  const NumberMask differ = a ^ b;
  // The smallest number in exactly one of the two decides.
  return (a & differ & (~differ + 1)) != 0;
}

void sort_games(Wheel& games) {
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

}  // namespace zelmor
