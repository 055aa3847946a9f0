#pragma once
// The Linux backend's one way from any thread to the GTK main thread.
#include <chrono>
#include <functional>
#include <future>
#include <type_traits>

namespace zelmor::platform::gtk {

// Records the calling thread as the one that owns the widgets.
void mark_main_thread();
bool on_main_thread();

// Queues f to run on the main thread (also when called from it).
void post_to_main(std::function<void()> f);
// Runs f on the main thread once `delay` has passed.
void post_to_main_after(std::chrono::milliseconds delay, std::function<void()> f);

// Runs f on the main thread and waits for its result; at once on the main thread.
template <class F>
auto call_on_main(F f) -> std::invoke_result_t<F> {
  using R = std::invoke_result_t<F>;
  if (on_main_thread()) return f();
  auto task = std::make_shared<std::packaged_task<R()>>(std::move(f));
  auto result = task->get_future();
  post_to_main([task] { (*task)(); });
  return result.get();
}

}  // namespace zelmor::platform::gtk
