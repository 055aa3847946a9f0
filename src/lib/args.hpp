#pragma once
// Reading a command's arguments by key, in order, before any lock is taken.
// A missing key or a value of the wrong form ends the command with the one
// argument-error text:
//   invalid args `offset` for command `rows`: invalid type: floating point `2.5`, expected u64
//   invalid args `id` for command `tooltip_for`: command tooltip_for missing required key id
//   invalid args `mode` for command `start`: duplicate field `mode`
//
// A type becomes readable by specialising ArgReader<T> with
//   static T read(const Json& value);   // throws JsonReadError with the detail
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "lib/json_read.hpp"
#include "platform/command.hpp"
#include "platform/json_duplicates.hpp"

namespace zelmor {

// The whole argument-error text; the router answers it as the command's error.
struct ArgError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::string arg_error_text(std::string_view command, std::string_view key, std::string_view detail);

template <class T>
struct ArgReader;

template <class T>
T read_arg(const platform::CommandRequest& request, std::string_view key) {
  const auto it = request.args.is_object() ? request.args.find(std::string(key)) : request.args.end();
  if (!request.args.is_object() || it == request.args.end()) {
    throw ArgError(
        arg_error_text(request.name, key, "command " + request.name + " missing required key " + std::string(key)));
  }
  // The JSON reader keeps the last of two equal keys; a request read by
  // parse_json_marking_duplicates is refused instead, as the records are.
  if (had_duplicate(request.args, key)) {
    throw ArgError(arg_error_text(request.name, key, "duplicate field `" + std::string(key) + "`"));
  }
  try {
    return ArgReader<T>::read(*it);
  } catch (const JsonReadError& e) {
    throw ArgError(arg_error_text(request.name, key, e.what()));
  }
}

template <>
struct ArgReader<std::uint8_t> {
  static std::uint8_t read(const Json& v) { return read_unsigned<std::uint8_t>(v); }
};
template <>
struct ArgReader<std::uint32_t> {
  static std::uint32_t read(const Json& v) { return read_unsigned<std::uint32_t>(v); }
};
template <>
struct ArgReader<std::uint64_t> {
  static std::uint64_t read(const Json& v) { return read_unsigned<std::uint64_t>(v); }
};
template <>
struct ArgReader<bool> {
  static bool read(const Json& v) { return read_bool(v); }
};
template <>
struct ArgReader<std::string> {
  static std::string read(const Json& v) { return read_text(v); }
};
template <class T>
struct ArgReader<std::vector<T>> {
  static std::vector<T> read(const Json& v) { return read_list(v, ArgReader<T>::read); }
};

}  // namespace zelmor
