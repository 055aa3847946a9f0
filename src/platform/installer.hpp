#pragma once
// Starting a downloaded installer: the kinds of installer a backend runs, the
// build's target and architecture for the update endpoint, and the start
// itself. A package is handed over only after its signature was verified.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace zelmor::platform {

enum class InstallerKind {
  WindowsExe,  // "MZ": started through the shell's "open" verb
  WindowsMsi,  // compound file: started through msiexec
  Elf,         // an executable of this system, started directly
};

// The build's operating system as the update endpoint names it ("linux",
// "windows") and its processor architecture ("x86_64").
const char* update_target();
const char* update_arch();

// The kinds this backend can start; an archive is searched for the first entry
// of one of them.
std::span<const InstallerKind> native_installer_kinds();

struct InstallerStart {
  InstallerKind kind = InstallerKind::Elf;
  std::span<const std::uint8_t> installer;  // the verified installer's bytes
  std::vector<std::string> parameters;      // passed as separate arguments
  std::function<void()> before_exit;        // the shell's pre-exit clean-up
};

// Writes the installer to a new temporary file (created exclusively, readable
// by the user alone), runs before_exit, starts it and ends the process with
// exit code 0. Returns only on failure, with the system's error text.
std::string start_installer(const InstallerStart& start);

// The text for a ShellExecuteW result of 32 or less: what a Windows backend
// answers when the installer could not be started.
std::string shell_execute_error_text(std::intptr_t code);

}  // namespace zelmor::platform
