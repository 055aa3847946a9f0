#pragma once
// A value reachable only under its own mutex, with poisoning: an exception
// that escapes while a guard is held marks the lock poisoned, and taking a
// poisoned lock is a broken invariant (exit 101 on the main thread, a thrown
// BrokenInvariant elsewhere). Command refusals are therefore returned, never
// thrown, from inside a guard.
//
//   auto service = state.service.lock();
//   service->params = p;
#include <atomic>
#include <exception>
#include <mutex>
#include <string>
#include <utility>

#include "service/broken_invariant.hpp"

namespace zelmor {

template <class T>
class Guarded {
 public:
  class Guard {
   public:
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;
    ~Guard() {
      if (std::uncaught_exceptions() > exceptions_at_entry_) {
        owner_->poisoned_.store(true);
      }
      owner_->mutex_.unlock();
    }
    T& operator*() const { return owner_->value_; }
    T* operator->() const { return &owner_->value_; }

   private:
    friend class Guarded;
    explicit Guard(Guarded* owner) : owner_(owner), exceptions_at_entry_(std::uncaught_exceptions()) {}
    Guarded* owner_;
    int exceptions_at_entry_;
  };

  // `name` appears in the broken-invariant message of a poisoned lock.
  template <class... Args>
  explicit Guarded(const char* name, Args&&... args) : name_(name), value_(std::forward<Args>(args)...) {}

  Guarded(const Guarded&) = delete;
  Guarded& operator=(const Guarded&) = delete;

  [[nodiscard]] Guard lock() {
    mutex_.lock();
    if (poisoned_.load()) {
      mutex_.unlock();
      broken_invariant(std::string("the ") + name_ + " lock is poisoned: a thread failed while holding it");
    }
    return Guard(this);
  }

  // Runs f(value) under the lock and returns what it returns.
  template <class F>
  decltype(auto) with(F&& f) {
    Guard guard = lock();
    return std::forward<F>(f)(*guard);
  }

  bool poisoned() const { return poisoned_.load(); }

 private:
  const char* name_;
  std::mutex mutex_;
  std::atomic<bool> poisoned_{false};
  T value_;
};

}  // namespace zelmor
