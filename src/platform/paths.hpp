#pragma once
// The two path services the page uses: the user's documents folder and the
// joining of a folder and a file name.
#include <optional>
#include <string>
#include <vector>

namespace zelmor::platform {

// The user's documents folder (XDG's on Linux, the known folder on Windows);
// empty when the system names none.
std::optional<std::string> documents_dir();

// Joins the parts with the system's separator; an absolute part restarts the
// path, as the system's own path joining does.
std::string join_paths(const std::vector<std::string>& parts);

}  // namespace zelmor::platform
