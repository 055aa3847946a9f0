#pragma once
// A join handle for the engine thread: an operating-system thread started
// without a name and with a 2 MiB stack, whose end can be seen without
// blocking, so a refresh joins it only once its main function has returned.
#include <cstddef>
#include <functional>
#include <memory>

namespace zelmor {

class EngineThread {
 public:
  static constexpr std::size_t kStackBytes = std::size_t{2} << 20;

  // Starts `body` on a new thread; a thread that cannot be created is a
  // broken invariant.
  static EngineThread spawn(std::function<void()> body);

  EngineThread(EngineThread&& other) noexcept;
  EngineThread& operator=(EngineThread&& other) noexcept;
  EngineThread(const EngineThread&) = delete;
  EngineThread& operator=(const EngineThread&) = delete;
  // A handle dropped without a join lets the thread go on and clean up by itself.
  ~EngineThread();

  // The thread's main function has returned (normally or by an exception).
  bool finished() const;
  // Waits for the operating-system thread to exit; an exception the body let
  // escape is dropped without a report.
  void join();

  struct Shared;  // what the handle and the running thread both hold (defined with the code)

 private:
  explicit EngineThread(std::shared_ptr<Shared> shared);
  void release();

  std::shared_ptr<Shared> shared_;
};

}  // namespace zelmor
