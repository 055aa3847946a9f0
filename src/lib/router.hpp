#pragma once
// The command router: matches a page request's name against the table of
// commands, runs a synchronous body on the calling thread or an asynchronous
// one on the runtime, and answers the request's reply once.
#include <span>
#include <string>
#include <string_view>

#include "lib/app_state.hpp"
#include "lib/command.hpp"
#include "platform/command.hpp"

namespace zelmor {

// Whether the name is a command; when it is not, nothing is answered and the
// shell answers command_not_found(name).
bool dispatch_command(AppState& state, platform::CommandRequest& request);

// "Command NAME not found".
std::string command_not_found(std::string_view name);

// Every command, in the order of their groups.
std::span<const CommandEntry> command_table();

}  // namespace zelmor
