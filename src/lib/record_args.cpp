/*
 * Reads ParamsDto and Options through a RecordReader given the record's name and its four fields.
 * Each field is read by key with its own reader, and finish() is called before the record is
 * returned. RunMode is read as a unit variant whose position in the names list is the enumerator.
 */
#include "lib/record_args.hpp"

#include <array>

namespace zelmor {

ParamsDto read_params_json(const Json& value) {
  RecordReader r(value, "ParamsDto", 4);
  ParamsDto p;
  p.v = r.field("v", read_unsigned<std::uint32_t>);
  p.k = r.field("k", read_unsigned<std::uint32_t>);
  p.t = r.field("t", read_unsigned<std::uint32_t>);
  p.m = r.field("m", read_unsigned<std::uint32_t>);
  r.finish();
  return p;
}

Options read_options_json(const Json& value) {
  RecordReader r(value, "Options", 4);
  Options o;
  o.auto_stop = r.field("auto_stop", read_bool);
  o.time_limit_secs = r.field("time_limit_secs", read_unsigned<std::uint64_t>);
  o.warn_clear = r.field("warn_clear", read_bool);
  o.seed = r.field("seed", read_unsigned<std::uint64_t>);
  r.finish();
  return o;
}

RunMode read_run_mode_json(const Json& value) {
  static constexpr std::array<std::string_view, 3> kNames{"Rule", "Full", "Continue"};
  // The name's position is cast to RunMode, so kNames must keep the enumerators' order.
  return static_cast<RunMode>(read_unit_variant(value, kNames));
}

}  // namespace zelmor
