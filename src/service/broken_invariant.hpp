#pragma once
// The one way the host stops on a broken invariant (a poisoned lock, an
// engine thread that cannot be started): on the main thread the message goes
// to standard error and the process ends with exit code 101; on any other
// thread it is that thread's failure, thrown as BrokenInvariant.
#include <stdexcept>
#include <string>
#include <string_view>

namespace zelmor {

struct BrokenInvariant : std::logic_error {
  using std::logic_error::logic_error;
};

[[noreturn]] void broken_invariant(std::string_view what);

// The thread that counts as the main thread; by default the one that ran the
// program's static initialisation.
bool on_main_thread();
void set_main_thread();

}  // namespace zelmor
