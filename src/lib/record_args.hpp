#pragma once
// Readers of the records and enumerations the parameter and run commands take:
// ParamsDto and Options (an object or an array of their four fields) and RunMode.
#include "engine/params.hpp"
#include "lib/args.hpp"
#include "service/options.hpp"
#include "service/run_mode.hpp"

namespace zelmor {

ParamsDto read_params_json(const Json& value);
Options read_options_json(const Json& value);
RunMode read_run_mode_json(const Json& value);

template <>
struct ArgReader<ParamsDto> {
  static ParamsDto read(const Json& v) { return read_params_json(v); }
};
template <>
struct ArgReader<Options> {
  static Options read(const Json& v) { return read_options_json(v); }
};
template <>
struct ArgReader<RunMode> {
  static RunMode read(const Json& v) { return read_run_mode_json(v); }
};

inline ParamsDto read_params_dto(const platform::CommandRequest& request, std::string_view key) {
  return read_arg<ParamsDto>(request, key);
}
inline Options read_options(const platform::CommandRequest& request, std::string_view key) {
  return read_arg<Options>(request, key);
}

}  // namespace zelmor
