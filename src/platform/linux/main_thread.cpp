/*
 * Moves closures from any thread onto the GLib default main context: each is boxed on the heap,
 * run once by run_posted and deleted by free_posted when GLib drops the source. on_main_thread
 * answers true only after mark_main_thread has run on that thread.
 */
#include "platform/linux/main_thread.hpp"

#include <atomic>
#include <thread>

#include <glib.h>

namespace zelmor::platform::gtk {

namespace {

std::atomic<std::thread::id> main_id{};

gboolean run_posted(gpointer data) {
  auto* f = static_cast<std::function<void()>*>(data);
  (*f)();
  // Removing the source after one run makes GLib call free_posted.
  return G_SOURCE_REMOVE;
}

void free_posted(gpointer data) { delete static_cast<std::function<void()>*>(data); }

}  // namespace

void mark_main_thread() { main_id.store(std::this_thread::get_id()); }

bool on_main_thread() { return main_id.load() == std::this_thread::get_id(); }

void post_to_main(std::function<void()> f) {
  // g_idle_add is the thread-safe door into the default main context.
  g_idle_add_full(G_PRIORITY_DEFAULT, run_posted, new std::function<void()>(std::move(f)), free_posted);
}

void post_to_main_after(std::chrono::milliseconds delay, std::function<void()> f) {
  g_timeout_add_full(G_PRIORITY_DEFAULT, static_cast<guint>(delay.count()), run_posted,
                     new std::function<void()>(std::move(f)), free_posted);
}

}  // namespace zelmor::platform::gtk
