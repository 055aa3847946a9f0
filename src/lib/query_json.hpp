#pragma once
// JSON forms of the wheel queries' results, keys in field order.
#include <nlohmann/json_fwd.hpp>

#include "service/draw_check.hpp"
#include "service/table_query.hpp"

namespace zelmor {

nlohmann::ordered_json to_json(const Row& row);
nlohmann::ordered_json to_json(const RowsPage& page);
nlohmann::ordered_json to_json(const CheckDraw& check);
nlohmann::ordered_json to_json(TableLayout layout);

}  // namespace zelmor
