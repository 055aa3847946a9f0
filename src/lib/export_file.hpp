#pragma once
// Writing an export text to the file the user chose.
#include <optional>
#include <string>
#include <string_view>

namespace zelmor {

// Writes the whole text as the file at `path` (used as given; a symbolic
// link is followed): the text goes to a new file in the same folder, which
// then replaces the old file, keeping its permissions. On failure returns the
// system's text, "Message (os error N)" for errors the system reports, and
// the old file stays as it was. A path naming anything but a regular file (a
// folder, a pipe, a device) is refused without opening it, and so is a path
// holding a NUL character. A file-size limit fails the write (EFBIG) instead
// of ending the process.
std::optional<std::string> write_whole_file(const std::string& path, std::string_view text);

}  // namespace zelmor
