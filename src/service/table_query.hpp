#pragma once
// Questions about the current wheel for the page's table: pages of rows with
// a highlighted number and the hits of a draw, counts and cyclic search by
// number, the row of an ordinal, number frequencies and the table layout.
// Each is one bounded pass over the wheel's games; rows are numbered from 1
// in wheel order.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/combinatorics.hpp"
#include "engine/number_mask.hpp"

namespace zelmor {

// The filter of a row listing.
struct TableQuery {
  std::optional<std::uint8_t> dezena;  // number to highlight; counts only in 1..64
  bool only_highlighted = false;       // list only the rows holding `dezena`
  std::vector<std::uint8_t> draw;      // drawn numbers; outside 1..64 ignored
};

// One table row.
struct Row {
  std::uint64_t index = 0;            // 1-based position in the wheel
  std::vector<std::uint8_t> numbers;  // the game's numbers, ascending
  std::uint64_t ordinal = 0;          // 1-based lexicographic rank among all C(v,k) games
  bool highlighted = false;           // the counting `dezena` is in the game
  std::optional<std::uint8_t> hits;   // drawn numbers in the game; absent without a draw
};

// A page of rows.
struct RowsPage {
  std::uint64_t total_rows = 0;  // rows of the whole listing, before paging
  std::vector<Row> rows;         // the requested page
};

enum class TableLayout { Grid, Sequence };

// "Grid" or "Sequence".
const char* table_layout_name(TableLayout layout);

// The page of `limit` rows from list position `offset` of the listing the
// query selects; `v` is the parameter the ordinals are taken under.
RowsPage rows_page(const Wheel& wheel, const BinomialTable& binomial, unsigned v, std::uint64_t offset,
                   std::uint64_t limit, const TableQuery& query);

// Games holding the number; 0 for a number outside 1..64.
std::uint64_t count_with(const Wheel& wheel, std::uint8_t dezena);

// The row holding the number found first when stepping cyclically away from
// row `from` (clamped to the wheel length; 0 acts as the last row), which
// itself comes last; none for an empty wheel or a number outside 1..64.
std::optional<std::uint64_t> next_with(const Wheel& wheel, std::uint8_t dezena, std::uint64_t from, bool forward);

// The first row whose game has the ordinal; none when no game has it.
std::optional<std::uint64_t> find_ordinal(const Wheel& wheel, const BinomialTable& binomial, unsigned v,
                                          std::uint64_t ordinal);

// v counts: entry d-1 is the number of games holding d.
std::vector<std::uint32_t> frequency(const Wheel& wheel, unsigned v);

// A sequence when the width cannot give every number a 22 px column.
TableLayout layout_for(std::uint32_t v, std::uint32_t px);

}  // namespace zelmor
