/*
 * Turns the query results into ordered_json, where keys stay in insertion order, so each object
 * lists its fields in declaration order. A page of rows nests one to_json(Row) object per row
 * under "rows".
 */
#include "lib/query_json.hpp"

#include <nlohmann/json.hpp>

namespace zelmor {

using nlohmann::ordered_json;

ordered_json to_json(const Row& row) {
  ordered_json out = ordered_json::object();
  out["index"] = row.index;
  out["numbers"] = row.numbers;
  out["ordinal"] = row.ordinal;
  out["highlighted"] = row.highlighted;
  // Rows without hits still carry the key, with the value null.
  out["hits"] = row.hits ? ordered_json(*row.hits) : ordered_json(nullptr);
  return out;
}

ordered_json to_json(const RowsPage& page) {
  ordered_json rows = ordered_json::array();
  for (const Row& row : page.rows) rows.push_back(to_json(row));
  ordered_json out = ordered_json::object();
  out["total_rows"] = page.total_rows;
  out["rows"] = std::move(rows);
  return out;
}

ordered_json to_json(const CheckDraw& check) {
  ordered_json out = ordered_json::object();
  out["best"] = check.best;
  out["by_hits"] = check.by_hits;
  out["best_rows"] = check.best_rows;
  return out;
}

// A layout becomes a bare JSON string holding its name.
ordered_json to_json(TableLayout layout) { return table_layout_name(layout); }

}  // namespace zelmor
