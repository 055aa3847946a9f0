#include "lib/async_runtime.hpp"

#include <algorithm>
#include <thread>
#include <utility>

#include <asio/post.hpp>
#include <asio/thread_pool.hpp>

namespace zelmor {
namespace {

class AsioRuntime final : public AsyncRuntime {
 public:
  AsioRuntime()
      : workers_(std::max<std::size_t>(2, std::thread::hardware_concurrency())), blocking_(kBlockingThreads) {}

  void post(Pool pool, std::function<void()> work) override {
    asio::post(pool == Pool::Blocking ? blocking_ : workers_, std::move(work));
  }

 private:
  // Scans and downloads at the same time; more wait their turn.
  static constexpr std::size_t kBlockingThreads = 4;
  asio::thread_pool workers_;
  asio::thread_pool blocking_;
};

}  // namespace

AsyncRuntime& async_runtime() {
  // Deliberately never destroyed (see the header).
  static AsyncRuntime* runtime = new AsioRuntime();
  return *runtime;
}

}  // namespace zelmor
