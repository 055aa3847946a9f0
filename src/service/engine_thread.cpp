/*
 * Runs a body once on its own POSIX thread with a fixed stack size, and lets the owner check for
 * its end without blocking. The handle and the thread each hold a reference to one Shared record,
 * so whichever lets go last frees it. The thread stores any escaped exception there, clears the
 * body, and then publishes `finished`. A handle either joins the thread or, when released,
 * detaches it, and `joinable` records which.
 */
#include "service/engine_thread.hpp"

#include <pthread.h>

#include <atomic>
#include <cstring>
#include <exception>
#include <string>
#include <utility>

#include "service/broken_invariant.hpp"

namespace zelmor {

struct EngineThread::Shared {
  std::function<void()> body;         // run once on the thread
  std::atomic<bool> finished{false};  // set after `body` has returned
  std::exception_ptr failure;         // what escaped `body`, if anything
  pthread_t handle{};                 // valid while `joinable`
  bool joinable = false;              // neither joined nor detached yet
};

namespace {

// Takes ownership of the heap copy of the shared_ptr that spawn passed in; destroying it on return
// drops the thread's reference.
void* thread_main(void* arg) {
  // The thread owns one reference to its record, so a detached thread's
  // record outlives its handle.
  std::unique_ptr<std::shared_ptr<EngineThread::Shared>> mine(static_cast<std::shared_ptr<EngineThread::Shared>*>(arg));
  EngineThread::Shared& shared = **mine;
  try {
    shared.body();
  } catch (...) {
    shared.failure = std::current_exception();
  }
  // Both the exception and the cleared body are written before the release store, so a reader
  // whose acquire load in finished() sees true also sees them.
  shared.body = nullptr;
  shared.finished.store(true, std::memory_order_release);
  return nullptr;
}

}  // namespace

EngineThread::EngineThread(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}

EngineThread EngineThread::spawn(std::function<void()> body) {
  auto shared = std::make_shared<Shared>();
  shared->body = std::move(body);

  pthread_attr_t attr;
  int rc = pthread_attr_init(&attr);
  if (rc == 0) {
    rc = pthread_attr_setstacksize(&attr, kStackBytes);
  }
  // The thread needs its own reference, not the local one. If creation fails, thread_main never
  // runs, so the copy is deleted here.
  auto* arg = new std::shared_ptr<Shared>(shared);
  pthread_t thread{};
  // The thread is created only if the attribute setup succeeded; rc carries the first error to the
  // check below.
  if (rc == 0) {
    rc = pthread_create(&thread, &attr, thread_main, arg);
  }
  pthread_attr_destroy(&attr);
  if (rc != 0) {
    delete arg;
    broken_invariant(std::string("the engine thread could not be started: ") + std::strerror(rc));
  }
  // The handle and joinable are set only after creation succeeded.
  shared->handle = thread;
  shared->joinable = true;
  return EngineThread(std::move(shared));
}

EngineThread::EngineThread(EngineThread&& other) noexcept : shared_(std::move(other.shared_)) {}

// The current thread is released (detached) before taking the other's, so it is never left
// joinable with no handle.
EngineThread& EngineThread::operator=(EngineThread&& other) noexcept {
  if (this != &other) {
    release();
    shared_ = std::move(other.shared_);
  }
  return *this;
}

EngineThread::~EngineThread() { release(); }

// Detaches a thread that was never joined, so dropping a handle never blocks, then gives up the
// handle's reference.
void EngineThread::release() {
  if (shared_ && shared_->joinable) {
    pthread_detach(shared_->handle);
    shared_->joinable = false;
  }
  shared_.reset();
}

// A moved-from handle has no record and counts as finished.
bool EngineThread::finished() const { return !shared_ || shared_->finished.load(std::memory_order_acquire); }

// Does nothing on a moved-from or already joined handle, so a second call is harmless.
void EngineThread::join() {
  if (shared_ && shared_->joinable) {
    pthread_join(shared_->handle, nullptr);
    shared_->joinable = false;
    shared_->failure = nullptr;
  }
}

}  // namespace zelmor
