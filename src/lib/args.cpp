/*
 * Builds the one argument-error text: the key and the command in backticks, then the detail.
 */
#include "lib/args.hpp"

namespace zelmor {

std::string arg_error_text(std::string_view command, std::string_view key, std::string_view detail) {
  std::string text = "invalid args `";
  text += key;
  text += "` for command `";
  text += command;
  text += "`: ";
  text += detail;
  return text;
}

}  // namespace zelmor
