// The start-up's configuration thread.
#include <gtest/gtest.h>

#include <pthread.h>

#include <stdexcept>
#include <thread>

#include "lib/host/run.hpp"

namespace zelmor::testing {
namespace {

// The generator records, from inside itself, which thread runs it and that thread's stack size as
// pthreads reports it. build_context must hand back the generator's own AppContext, so the product
// name set inside comes out unchanged. 8 * 1024 * 1024 is 8,388,608 bytes, and the check allows a
// larger stack.
TEST(BuildContext, RunsTheGeneratorOnAThreadOfItsOwnWithAnEightMebibyteStack) {
  const std::thread::id caller = std::this_thread::get_id();
  std::thread::id ran_on;
  std::size_t stack = 0;
  const host::AppContext ctx = host::build_context([&] {
    ran_on = std::this_thread::get_id();
    pthread_attr_t attr;
    pthread_getattr_np(pthread_self(), &attr);
    pthread_attr_getstacksize(&attr, &stack);
    pthread_attr_destroy(&attr);
    host::AppContext c;
    c.config.product_name = "Zelmor";
    return c;
  });
  EXPECT_EQ(ctx.config.product_name, "Zelmor");
  EXPECT_NE(ran_on, caller);
  EXPECT_GE(stack, std::size_t{8 * 1024 * 1024});
}

// EXPECT_EXIT runs each call in a child process and matches its stderr against the pattern, so the
// one line must carry the fixed prefix and then the exception's text.
TEST(BuildContextDeathTest, AGeneratorThatFailsEndsTheProcessWithCode101AndOneLine) {
  EXPECT_EXIT(host::build_context([]() -> host::AppContext { throw std::runtime_error("sem janelas"); }),
              ::testing::ExitedWithCode(101), "configuração gerada falhou.*sem janelas");
  // Not only the standard exceptions: anything thrown ends the start-up the same way.
  EXPECT_EXIT(host::build_context([]() -> host::AppContext { throw 7; }), ::testing::ExitedWithCode(101),
              "configuração gerada falhou");
}

}  // namespace
}  // namespace zelmor::testing
