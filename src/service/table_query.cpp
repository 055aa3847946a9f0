/*
 * Answers the page's table questions from the wheel's game masks. Each query scans the wheel once,
 * in wheel order. rows_page builds full rows only for the requested slice, and page_end keeps that
 * slice inside the listing. The search helpers return 1-based row numbers.
 */
#include "service/table_query.hpp"

#include <algorithm>
#include <bit>

#include "service/game_numbers.hpp"

namespace zelmor {

const char* table_layout_name(TableLayout layout) { return layout == TableLayout::Grid ? "Grid" : "Sequence"; }

namespace {

// [offset, end) of a listing of `total` entries, without overflow for any
// offset and limit the page may send.
std::uint64_t page_end(std::uint64_t offset, std::uint64_t limit, std::uint64_t total) {
  // An offset at or past the end gives an empty range; taking the min of limit and the remaining
  // count stops offset plus limit from overflowing. Example: offset 10, limit 5, total 12 give end
  // 12.
  if (offset >= total) return offset;
  return offset + std::min(limit, total - offset);
}

}  // namespace

RowsPage rows_page(const Wheel& wheel, const BinomialTable& binomial, unsigned v, std::uint64_t offset,
                   std::uint64_t limit, const TableQuery& query) {
  const NumberMask draw = mask_of_numbers(query.draw);
  // A number outside 1..64 neither highlights nor filters.
  const bool dezena_counts = query.dezena && *query.dezena >= 1 && *query.dezena <= 64;
  const unsigned dezena = dezena_counts ? *query.dezena : 0;

  auto make_row = [&](std::size_t position) {
    const NumberMask game = wheel[position];
    Row row;
    row.index = position + 1;
    row.numbers = game_numbers(game);
    row.ordinal = game_ordinal(binomial, v, game);
    row.highlighted = dezena_counts && holds(game, dezena);
    // When the draw mask is empty, hits stay absent instead of being 0.
    if (draw != 0) row.hits = static_cast<std::uint8_t>(std::popcount(game & draw));
    return row;
  };

  RowsPage page;
  // Without a usable number the filter is ignored and the whole wheel is listed.
  if (query.only_highlighted && dezena_counts) {
    // Matching positions are collected first, so total_rows counts the filtered listing and offset
    // indexes into it.
    std::vector<std::size_t> positions;
    for (std::size_t i = 0; i < wheel.size(); ++i) {
      if (holds(wheel[i], dezena)) positions.push_back(i);
    }
    page.total_rows = positions.size();
    const std::uint64_t end = page_end(offset, limit, page.total_rows);
    for (std::uint64_t j = offset; j < end; ++j) page.rows.push_back(make_row(positions[j]));
  } else {
    page.total_rows = wheel.size();
    const std::uint64_t end = page_end(offset, limit, page.total_rows);
    for (std::uint64_t i = offset; i < end; ++i) page.rows.push_back(make_row(i));
  }
  return page;
}

std::uint64_t count_with(const Wheel& wheel, std::uint8_t dezena) {
  if (dezena < 1 || dezena > 64) return 0;
  return static_cast<std::uint64_t>(
      std::count_if(wheel.begin(), wheel.end(), [&](NumberMask g) { return holds(g, dezena); }));
}

std::optional<std::uint64_t> next_with(const Wheel& wheel, std::uint8_t dezena, std::uint64_t from, bool forward) {
  const std::uint64_t n = wheel.size();
  if (n == 0 || dezena < 1 || dezena > 64) return std::nullopt;
  // f is the 0-based position of row `from`; a `from` of 0 wraps to the last row.
  const std::uint64_t f = (std::min(from, n) + n - 1) % n;
  for (std::uint64_t s = 1; s <= n; ++s) {
    const std::uint64_t step = s % n;
    const std::uint64_t candidate = forward ? (f + step) % n : (f + n - step) % n;
    if (holds(wheel[candidate], dezena)) return candidate + 1;
  }
  return std::nullopt;
}

std::optional<std::uint64_t> find_ordinal(const Wheel& wheel, const BinomialTable& binomial, unsigned v,
                                          std::uint64_t ordinal) {
  // Ordinals start at 1, so 0 can never match.
  if (ordinal == 0) return std::nullopt;
  for (std::size_t i = 0; i < wheel.size(); ++i) {
    if (game_ordinal(binomial, v, wheel[i]) == ordinal) return i + 1;
  }
  return std::nullopt;
}

std::vector<std::uint32_t> frequency(const Wheel& wheel, unsigned v) {
  std::vector<std::uint32_t> counts(v, 0);
  // Bits at or past v are skipped, which keeps the index inside counts; counts[d] belongs to
  // number d+1.
  const std::size_t numbers = std::min<std::size_t>(v, 64);
  for (NumberMask game : wheel) {
    for (NumberMask rest = game; rest != 0; rest &= rest - 1) {
      const auto d = static_cast<std::size_t>(std::countr_zero(rest));
      if (d < numbers) ++counts[d];
    }
  }
  return counts;
}

TableLayout layout_for(std::uint32_t v, std::uint32_t px) {
  // Compared in 64 bits so that an absurd v cannot wrap into a grid.
  const std::uint64_t needed = 22ULL * v;
  return px < needed ? TableLayout::Sequence : TableLayout::Grid;
}

}  // namespace zelmor
