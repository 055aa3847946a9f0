// The pacing of the download's progress events, on a clock the test moves.
#include <gtest/gtest.h>

#include <vector>

#include "update/progress_pacer.hpp"

namespace zelmor::update {
namespace {

using namespace std::chrono_literals;

struct Sent {
  std::uint64_t done;
  std::optional<std::uint64_t> total;
  bool operator==(const Sent&) const = default;
};

TEST(ProgressPacer, SendsTheFirstPieceThenOnePerIntervalAndAlwaysTheLast) {
  ProgressPacer::Clock::time_point now{};
  std::vector<Sent> sent;
  const auto run = [&](std::optional<std::uint64_t> total, bool finish) {
    sent.clear();
    now = {};
    ProgressPacer pacer(
        [&](std::uint64_t d, std::optional<std::uint64_t> t) {
          sent.push_back({d, t});
        },
        50ms, [&] { return now; });
    // 100 pieces of 10 bytes, one every 2 ms: 200 ms in all.
    for (std::uint64_t i = 1; i <= 100; ++i) {
      now += 2ms;
      pacer.chunk(i * 10, total);
    }
    if (finish) pacer.finish();
    pacer.finish();  // a second finish sends nothing more
  };

  run(1000, false);  // the announced size is reached: that piece goes out at once
  EXPECT_EQ(sent, (std::vector<Sent>{{10, 1000}, {260, 1000}, {510, 1000}, {760, 1000}, {1000, 1000}}));

  run(std::nullopt, true);  // no size: the end is known from finish()
  EXPECT_EQ(sent, (std::vector<Sent>{{10, {}}, {260, {}}, {510, {}}, {760, {}}, {1000, {}}}));
}

TEST(ProgressPacer, FinishSendsNothingWhenTheLastStateWentOutAlready) {
  ProgressPacer::Clock::time_point now{};
  int sent = 0;
  ProgressPacer pacer([&](std::uint64_t, std::optional<std::uint64_t>) { ++sent; }, 50ms, [&] { return now; });
  pacer.finish();
  EXPECT_EQ(sent, 0);  // an empty body: nothing to report
  pacer.chunk(5, std::nullopt);
  pacer.finish();
  EXPECT_EQ(sent, 1);
}

}  // namespace
}  // namespace zelmor::update
