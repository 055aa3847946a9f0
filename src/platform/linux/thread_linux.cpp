/*
 * Runs a body on a new pthread with the requested stack size and name, and blocks until it ends;
 * on a failure to set the size or start the thread, the strerror text is put in error.
 */
#include <pthread.h>

#include <cstring>

#include "platform/thread.hpp"

namespace zelmor::platform {

namespace {

void* thread_main(void* arg) {
  (*static_cast<const std::function<void()>*>(arg))();
  return nullptr;
}

}  // namespace

bool run_on_thread_with_stack(std::size_t stack_bytes, const std::string& name, const std::function<void()>& body,
                              std::string& error) {
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  int rc = pthread_attr_setstacksize(&attr, stack_bytes);
  pthread_t thread{};
  // The body is passed by address; this is sound because the join below keeps the caller waiting
  // while the body runs.
  if (rc == 0) rc = pthread_create(&thread, &attr, &thread_main, const_cast<std::function<void()>*>(&body));
  pthread_attr_destroy(&attr);
  if (rc != 0) {
    error = std::strerror(rc);
    return false;
  }
  // Linux keeps thread names to 15 bytes.
  pthread_setname_np(thread, name.substr(0, 15).c_str());
  pthread_join(thread, nullptr);
  return true;
}

}  // namespace zelmor::platform
