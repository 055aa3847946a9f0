#pragma once
// The embedded page: the build compresses every file of the page's output
// folder and links the table into the program.
#include <span>

#include "platform/app_config.hpp"

namespace zelmor::host {

std::span<const platform::Asset> page_assets();

}  // namespace zelmor::host
