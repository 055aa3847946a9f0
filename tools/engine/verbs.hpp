#pragma once
// The verbs of zelmor-engine, a command-line runner of the engine for
// benchmarks, cross-checks and integration tests. Each verb gets the
// arguments after its name and returns the process exit code: 0 on success,
// 2 for bad arguments (with a message on stderr).
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "engine/params.hpp"

namespace zelmor::tool {

using Args = std::span<const std::string_view>;

// Exit code of a call with bad arguments.
inline constexpr int kBadArguments = 2;

// zelmor-engine preview V K T M: the preview record as JSON on one line.
int preview_verb(Args args);
// zelmor-engine run V K T M --seed S [options]: a whole run, its final progress and wheel.
int run_verb(Args args);

// A decimal number of 0..2^32-1 (digits only, no sign), or nothing.
std::optional<std::uint32_t> parse_u32(std::string_view text);
// The four numbers V K T M at the start of args (`count` = how many args the
// verb takes in all); prints what is wrong to stderr and gives nothing.
std::optional<ParamsDto> parse_params(std::string_view verb, Args args, std::size_t count = 4);

}  // namespace zelmor::tool
