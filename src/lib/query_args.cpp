#include "lib/query_args.hpp"

#include <array>

#include "platform/json_duplicates.hpp"

namespace zelmor {

namespace {

std::optional<std::uint8_t> read_dezena(const Json& v) { return read_optional(v, read_unsigned<std::uint8_t>); }

std::vector<std::uint8_t> read_draw(const Json& v) { return read_list(v, read_unsigned<std::uint8_t>); }

}  // namespace

TableQuery read_table_query_json(const Json& value) {
  TableQuery query;
  if (value.is_array()) {
    // Elements in field order; missing trailing ones keep their defaults.
    if (value.size() > 0) query.dezena = read_dezena(value[0]);
    if (value.size() > 1) query.only_highlighted = read_bool(value[1]);
    if (value.size() > 2) query.draw = read_draw(value[2]);
    if (value.size() > 3) invalid_length(value.size(), "fewer elements in array");
    return query;
  }
  if (!value.is_object()) invalid_type(value, "struct TableQuery");
  static constexpr std::array<std::string_view, 3> kFields{"dezena", "only_highlighted", "draw"};
  for (std::string_view field : kFields) {
    if (had_duplicate(value, field)) {
      throw JsonReadError("duplicate field `" + std::string(field) + "`");
    }
  }
  // The reader keeps an object's keys sorted, so of several wrong values the
  // one under the first key in that order is reported.
  for (const auto& [key, element] : value.items()) {
    if (key == "dezena") {
      query.dezena = read_dezena(element);
    } else if (key == "only_highlighted") {
      query.only_highlighted = read_bool(element);
    } else if (key == "draw") {
      query.draw = read_draw(element);
    }
  }
  return query;
}

ExportFormat read_export_format_json(const Json& value) {
  static constexpr std::array<std::string_view, 2> kNames{"Txt", "Csv"};
  return static_cast<ExportFormat>(read_unit_variant(value, kNames));
}

}  // namespace zelmor
