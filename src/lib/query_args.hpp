#pragma once
// Readers of the argument types the wheel query and export commands take:
// TableQuery (an object whose keys may be absent, or an array of up to its
// three fields) and ExportFormat ("Txt" or "Csv").
#include "lib/args.hpp"
#include "lib/export_text.hpp"
#include "service/table_query.hpp"

namespace zelmor {

TableQuery read_table_query_json(const Json& value);
ExportFormat read_export_format_json(const Json& value);

template <>
struct ArgReader<TableQuery> {
  static TableQuery read(const Json& v) { return read_table_query_json(v); }
};
template <>
struct ArgReader<ExportFormat> {
  static ExportFormat read(const Json& v) { return read_export_format_json(v); }
};

}  // namespace zelmor
