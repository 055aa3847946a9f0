#include <vector>

#include "engine/combinatorics.hpp"
#include "engine/engine_phases.hpp"
#include "engine/publication.hpp"
#include "engine/subset_walk.hpp"

namespace zelmor {

// Marks what each game covers in a bit per formation, then looks for a gap:
// games x covered formations is far cheaper than formations x games.
std::optional<bool> is_covering(const ParamsDto& p, const Wheel& wheel, const std::function<bool()>& stop,
                                std::uint64_t work_per_look) {
  if (wheel.empty()) return false;
  const BinomialTable& c = kBinomials;
  const std::uint64_t n = c(p.v, p.m);
  std::vector<std::uint64_t> marked(static_cast<std::size_t>((n + 63) / 64), 0);
  // The flag is looked at as often as a phase publishes, by the formations ranked.
  PublicationPace pace(work_per_look);
  const bool watched = static_cast<bool>(stop);
  for (const NumberMask game : wheel) {
    const bool whole = for_each_covered_formation(p, game, [&](NumberMask formation) {
      const std::uint64_t f = rank_colex(c, formation);
      marked[static_cast<std::size_t>(f / 64)] |= std::uint64_t{1} << (f % 64);
      return !(watched && pace.work(1) && stop());
    });
    if (!whole) return std::nullopt;
  }
  for (std::uint64_t word = 0; word < n / 64; ++word) {
    if (marked[static_cast<std::size_t>(word)] != ~std::uint64_t{0}) return false;
  }
  const unsigned tail = static_cast<unsigned>(n % 64);
  return tail == 0 || marked.back() == (std::uint64_t{1} << tail) - 1;
}

}  // namespace zelmor
