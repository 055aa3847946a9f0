#pragma once
// Writing an export text to the file the user chose.
#include <optional>
#include <string>
#include <string_view>

namespace zelmor {

// Writes the whole text as the file at `path`, as opening it for writing
// would: symbolic links are followed (one that points nowhere makes the file
// it points to), and a file the user may not write is refused. The text goes
// to a new file beside the old one, which then takes the old one's place
// with its owner and permissions; a file with other names (or one whose
// folder refuses new files, or whose owner cannot be kept) is written in
// place instead, after room for the text was taken. On failure returns the
// system's text, "Message (os error N)" for errors the system reports, and
// the old file keeps its text. A path naming anything but a regular file (a
// folder, a pipe, a device) is refused without opening it, and so is a path
// holding a NUL character; in /proc, where no file can be made and a file
// written in place changes a process, nothing is written and the answer says
// that the folder accepts no new files. A file-size limit fails the write (EFBIG) instead
// of ending the process.
std::optional<std::string> write_whole_file(const std::string& path, std::string_view text);

}  // namespace zelmor
