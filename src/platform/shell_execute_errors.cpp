// ShellExecuteW's failure codes as the updater reports them. Plain data, so it
// is built and tested on every system; the Windows backend uses it.
#include <string>

#include "platform/installer.hpp"

namespace zelmor::platform {

std::string shell_execute_error_text(std::intptr_t code) {
  switch (code) {
    case 0: return "the system is out of memory or resources";
    case 2: return "The system cannot find the file specified.";
    case 3: return "The system cannot find the path specified.";
    case 5: return "Access is denied.";
    case 8: return "Not enough memory resources are available to process this command.";
    case 11: return "An attempt was made to load a program with an incorrect format.";
    case 26: return "a sharing violation occurred";
    case 27:
    case 31: return "no application is associated with the installer";
    case 28:
    case 29:
    case 30: return "the DDE transaction failed";
    case 32: return "the specified DLL was not found";
    default: return "ShellExecuteW failed with code " + std::to_string(code);
  }
}

}  // namespace zelmor::platform
