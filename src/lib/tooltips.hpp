#pragma once
// The status bar's help line for a page action: its help text and, when the
// action cannot run now, the reason why.
#include <string>
#include <string_view>

#include "service/run_service.hpp"
#include "service/snapshot.hpp"

namespace zelmor {

// The help text, followed by a blank and the reason when the action is
// disabled and has one; the empty text for an unknown id.
std::string tooltip_text(std::string_view id, const Snapshot& snapshot);

// `tooltip_for`: the help line judged by a snapshot of the service as the
// last refresh left it (a finished engine not yet joined still runs).
std::string tooltip_for(const RunService& service, std::string_view id);

}  // namespace zelmor
