#pragma once
// Writing an export text to the file the user chose.
#include <optional>
#include <string>
#include <string_view>

namespace zelmor {

// Creates or truncates the file at `path` (used as given) and writes the
// whole text. On failure returns the system's text, "Message (os error N)"
// for errors the system reports, and the file may be left partly written.
// A path holding a NUL character is refused without touching any file.
std::optional<std::string> write_whole_file(const std::string& path, std::string_view text);

}  // namespace zelmor
