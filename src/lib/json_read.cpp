/*
 * Turns JSON values into command arguments, or throws JsonReadError with the reader's wording;
 * describe_json and format_float name an unexpected value. RecordReader reads arrays strictly in
 * order. For objects, field() catches each reader's error, so finish() can throw the error of the
 * smallest key first and then the first missing required field.
 */
#include "lib/json_read.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/json_duplicates.hpp"
#include "platform/utf8_text.hpp"

namespace zelmor {
namespace {

// How a string value is quoted in messages: double quotes, with the escapes
// of a debug print; a long one only by its start.
std::string quote(const std::string& s) {
  std::string out = "\"";
  for (const char ch : platform::quoted_prefix(s)) {
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\0': out += "\\0"; break;
      default:
        if (c < 0x20 || c == 0x7f) {
          char buf[12];
          std::snprintf(buf, sizeof buf, "\\u{%x}", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

}  // namespace

std::string format_float(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  std::string out = std::signbit(value) ? "-" : "";
  // Checked after the sign is taken, so -0.0 gives "-0.0".
  if (value == 0.0) return out + "0.0";

  char buf[64];
  // Shortest round-trip digits, e.g. 1234.5 gives "1.2345e+03": digits "12345", exp10 3, kk 4, k
  // -1.
  auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific);
  std::string sci(buf, res.ptr);  // d[.ddd]e±XX
  const auto e_pos = sci.find('e');
  std::string digits = sci.substr(0, e_pos);
  if (digits.size() > 1) digits.erase(1, 1);  // drop the point
  const int exp10 = std::stoi(sci.substr(e_pos + 1));
  const int length = static_cast<int>(digits.size());
  const int kk = exp10 + 1;   // position of the decimal point after the first digit
  const int k = kk - length;  // value = digits × 10^k

  // Whole values with up to 16 integer digits get zeros and ".0": 1.5e3 gives digits "15", k 2,
  // "1500.0".
  if (k >= 0 && kk <= 16) {
    out += digits + std::string(static_cast<std::size_t>(k), '0') + ".0";
  } else if (kk > 0 && kk <= 16) {
    out += digits.substr(0, static_cast<std::size_t>(kk)) + "." + digits.substr(static_cast<std::size_t>(kk));
  } else if (kk > -5 && kk <= 0) {
    out += "0." + std::string(static_cast<std::size_t>(-kk), '0') + digits;
  } else if (length == 1) {
    out += digits + "e" + std::to_string(kk - 1);
  } else {
    out += digits.substr(0, 1) + "." + digits.substr(1) + "e" + std::to_string(kk - 1);
  }
  return out;
}

std::string describe_json(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return value.get<bool>() ? "boolean `true`" : "boolean `false`";
    case Json::value_t::number_unsigned: return "integer `" + std::to_string(value.get<std::uint64_t>()) + "`";
    case Json::value_t::number_integer: return "integer `" + std::to_string(value.get<std::int64_t>()) + "`";
    case Json::value_t::number_float: return "floating point `" + format_float(value.get<double>()) + "`";
    case Json::value_t::string: return "string " + quote(value.get<std::string>());
    case Json::value_t::array: return "sequence";
    case Json::value_t::object: return "map";
    default: return "unexpected value";
  }
}

void invalid_type(const Json& value, std::string_view expected) {
  throw JsonReadError("invalid type: " + describe_json(value) + ", expected " + std::string(expected));
}

void invalid_value(std::string_view unexpected, std::string_view expected) {
  throw JsonReadError("invalid value: " + std::string(unexpected) + ", expected " + std::string(expected));
}

void invalid_length(std::size_t length, std::string_view expected) {
  throw JsonReadError("invalid length " + std::to_string(length) + ", expected " + std::string(expected));
}

bool read_bool(const Json& value) {
  if (!value.is_boolean()) {
    invalid_type(value, "a boolean");
  }
  return value.get<bool>();
}

std::string read_text(const Json& value) {
  if (!value.is_string()) {
    invalid_type(value, "a string");
  }
  return value.get<std::string>();
}

// A string names the variant; a one-key object names it by its key, with a payload that must be
// null. An unknown name lists the choices as `A`, as `A` or `B`, or as one of `A`, `B`, `C`.
std::size_t read_unit_variant(const Json& value, std::span<const std::string_view> names) {
  std::string name;
  const Json* payload = nullptr;
  if (value.is_string()) {
    name = value.get<std::string>();
  } else if (value.is_object()) {
    if (value.size() != 1) {
      invalid_value("map", "map with a single key");
    }
    name = value.begin().key();
    payload = &value.begin().value();
  } else {
    invalid_type(value, "string or map");
  }
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (name == names[i]) {
      // Checked only after a match, so an unknown name with a payload reports the name.
      if (payload != nullptr && !payload->is_null()) {
        invalid_type(*payload, "unit");
      }
      return i;
    }
  }
  std::string expected;
  if (names.size() == 1) {
    expected = "`" + std::string(names[0]) + "`";
  } else if (names.size() == 2) {
    expected = "`" + std::string(names[0]) + "` or `" + std::string(names[1]) + "`";
  } else {
    expected = "one of ";
    for (std::size_t i = 0; i < names.size(); ++i) {
      expected += (i ? ", `" : "`") + std::string(names[i]) + "`";
    }
  }
  throw JsonReadError("unknown variant `" + platform::quoted_prefix(name) + "`, expected " + expected);
}

// Anything else is refused at once, expecting e.g. "struct ParamsDto".
RecordReader::RecordReader(const Json& value, std::string_view struct_name, std::size_t field_count)
    : value_(value), expecting_("struct " + std::string(struct_name)), field_count_(field_count) {
  if (!value.is_object() && !value.is_array()) {
    invalid_type(value, expecting_);
  }
}

const Json* RecordReader::next(std::string_view key, bool optional) {
  // index_ advances on every call, so array elements match the order of field() calls; a short
  // array throws at once.
  const std::size_t index = index_++;
  if (value_.is_array()) {
    if (index >= value_.size()) {
      invalid_length(index, expecting_ + " with " + std::to_string(field_count_) + " elements");
    }
    return &value_[index];
  }
  // A field given twice is an error of that field, whichever value it kept.
  if (had_duplicate(value_, key)) {
    note_error(key, "duplicate field `" + std::string(key) + "`");
    return nullptr;
  }
  const auto it = value_.find(std::string(key));
  if (it == value_.end()) {
    // Kept only for the first required field that is missing, and thrown only when no wrong value
    // was noted.
    if (!optional && missing_.empty()) {
      missing_ = std::string(key);
    }
    return nullptr;
  }
  return &*it;
}

void RecordReader::note_error(std::string_view key, std::string message) {
  // nlohmann::json keeps object keys sorted, so the smallest key noted is the object's first wrong
  // one.
  if (error_.empty() || key < error_key_) {
    error_key_ = std::string(key);
    error_ = std::move(message);
  }
}

void RecordReader::finish() {
  if (value_.is_array()) {
    // Extra elements are noticed only here, after all fields were read.
    if (value_.size() > field_count_) {
      invalid_length(value_.size(), "fewer elements in array");
    }
    return;
  }
  if (!error_.empty()) {
    throw JsonReadError(error_);
  }
  if (!missing_.empty()) {
    throw JsonReadError("missing field `" + missing_ + "`");
  }
}

}  // namespace zelmor
