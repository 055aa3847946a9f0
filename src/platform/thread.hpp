#pragma once
// Running one piece of start-up work on a thread with a stack of a given size,
// waiting for it at once.
#include <cstddef>
#include <functional>
#include <string>

namespace zelmor::platform {

// Starts `body` on a new thread named `name` with a stack of `stack_bytes`
// and waits for its end. False, with the system's error text in `error`, when
// the thread cannot be created.
bool run_on_thread_with_stack(std::size_t stack_bytes, const std::string& name, const std::function<void()>& body,
                              std::string& error);

}  // namespace zelmor::platform
