#include "service/broken_invariant.hpp"

#include <cstdio>
#include <cstdlib>
#include <thread>

namespace zelmor {
namespace {

std::thread::id& main_thread_id() {
  static std::thread::id id = std::this_thread::get_id();
  return id;
}

// Pins the main thread during static initialisation, before any other thread exists.
[[maybe_unused]] const std::thread::id pinned_at_start = main_thread_id();

}  // namespace

bool on_main_thread() { return std::this_thread::get_id() == main_thread_id(); }

void set_main_thread() { main_thread_id() = std::this_thread::get_id(); }

void broken_invariant(std::string_view what) {
  if (!on_main_thread()) {
    throw BrokenInvariant(std::string(what));
  }
  std::fprintf(stderr, "zelmor: broken invariant on the main thread: %.*s\n", static_cast<int>(what.size()),
               what.data());
  std::fflush(stderr);
  // Other threads may still run (the engine, the runtime's pools); ending at
  // once keeps static destructors from racing them.
  std::_Exit(101);
}

}  // namespace zelmor
