#pragma once
// Reading command arguments out of JSON values, with the reader's standard
// wording for what went wrong ("invalid type: floating point `2.5`, expected
// u64", "missing field `m`", ...). Each reader throws JsonReadError with that
// detail; args.hpp wraps it into the argument-error text of a command.
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

namespace zelmor {

using Json = nlohmann::json;

struct JsonReadError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// How the reader names a value it did not expect: "integer `5`", "floating
// point `2.5`", "boolean `true`", "string \"abc\"", "null", "sequence", "map".
std::string describe_json(const Json& value);

// Shortest round-trip decimal form as the reader prints floats: "2.5",
// "15.0", "1e16", "1.8446744073709552e19", "0.0001".
std::string format_float(double value);

[[noreturn]] void invalid_type(const Json& value, std::string_view expected);
[[noreturn]] void invalid_value(std::string_view unexpected, std::string_view expected);
[[noreturn]] void invalid_length(std::size_t length, std::string_view expected);

// An unsigned integer of T's width; a negative or too large integer, a
// fraction or an exponent form, or any other kind of value is refused.
template <class T>
T read_unsigned(const Json& value);

bool read_bool(const Json& value);
std::string read_text(const Json& value);

// A JSON array whose every element `read` accepts.
template <class Read>
auto read_list(const Json& value, Read read) -> std::vector<decltype(read(value))> {
  if (!value.is_array()) {
    invalid_type(value, "a sequence");
  }
  std::vector<decltype(read(value))> out;
  out.reserve(value.size());
  for (const Json& element : value) {
    out.push_back(read(element));
  }
  return out;
}

// null is absent; anything else goes to `read`.
template <class Read>
auto read_optional(const Json& value, Read read) -> std::optional<decltype(read(value))> {
  if (value.is_null()) {
    return std::nullopt;
  }
  return read(value);
}

// An enumeration without data, read as its name ("Txt") or as a one-key object
// whose value is null ({"Txt": null}); returns the index of the name.
std::size_t read_unit_variant(const Json& value, std::span<const std::string_view> names);

// A record read from an object (fields by key, unknown keys ignored, a field
// given twice refused as "duplicate field `v`" when the object was read by
// parse_json_marking_duplicates) or from an array of exactly its fields in
// record order. Call field() once per field
// in record order, then finish(), which reports what the reader would have
// reported first: in the object form the wrong value of the first key in the
// object's order, else the first missing field in record order.
//
//   RecordReader r(value, "ParamsDto", 4);
//   p.v = r.field("v", read_unsigned<std::uint32_t>);
//   ...
//   r.finish();
class RecordReader {
 public:
  RecordReader(const Json& value, std::string_view struct_name, std::size_t field_count);

  // `optional`: the object form may omit the field (it reads as absent).
  template <class Read>
  auto field(std::string_view key, Read read, bool optional = false) -> decltype(read(std::declval<const Json&>())) {
    using T = decltype(read(std::declval<const Json&>()));
    const Json* element = next(key, optional);
    if (element == nullptr) {
      return T{};
    }
    if (value_.is_array()) {
      return read(*element);
    }
    try {
      return read(*element);
    } catch (const JsonReadError& e) {
      note_error(key, e.what());
      return T{};
    }
  }

  void finish();

 private:
  const Json* next(std::string_view key, bool optional);
  void note_error(std::string_view key, std::string message);

  const Json& value_;
  std::string expecting_;  // "struct ParamsDto"
  std::size_t field_count_;
  std::size_t index_ = 0;  // fields asked for so far
  std::string error_key_;  // key of the wrong value met first in the object's order
  std::string error_;      // its message; empty when none
  std::string missing_;    // first missing field in record order
};

// ---------------------------------------------------------------------------

template <class T>
const char* unsigned_name() {
  static_assert(std::is_unsigned_v<T>);
  if constexpr (sizeof(T) == 1)
    return "u8";
  else if constexpr (sizeof(T) == 2)
    return "u16";
  else if constexpr (sizeof(T) == 4)
    return "u32";
  else
    return "u64";
}

template <class T>
T read_unsigned(const Json& value) {
  const char* name = unsigned_name<T>();
  if (value.is_number_unsigned()) {
    const auto n = value.get<std::uint64_t>();
    if (n > std::numeric_limits<T>::max()) {
      invalid_value("integer `" + std::to_string(n) + "`", name);
    }
    return static_cast<T>(n);
  }
  if (value.is_number_integer()) {
    const auto n = value.get<std::int64_t>();
    if (n == 0) {
      // "-0" is read as a float, as the reader does.
      invalid_type(Json(-0.0), name);
    }
    invalid_value("integer `" + std::to_string(n) + "`", name);
  }
  invalid_type(value, name);
}

}  // namespace zelmor
