// The page's tests take their picture of the host from answers the host
// itself writes here: a snapshot of a fresh service, of a running and of a
// finished run, a samples answer, and a page of that run's table rows. The
// committed copy the page imports must match what the commands answer now, so
// the page cannot drift from the host unnoticed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "lib/app_state.hpp"
#include "lib/run_commands.hpp"
#include "lib/support/fake_engine.hpp"
#include "lib/support/recording_reply.hpp"

namespace zelmor {
namespace {

using testing::FakeEngine;
using testing::invoke;
using testing::wait_joined;

constexpr const char* kCommitted = "page/src/test/host-answers.json";

// The answer's own text, kept in the order the host wrote it.
nlohmann::ordered_json answer(AppState& state, const std::string& name) {
  const auto out = invoke(state, name);
  EXPECT_TRUE(out.ok) << name << ": " << out.text;
  return nlohmann::ordered_json::parse(out.text);
}

nlohmann::ordered_json host_answers() {
  nlohmann::ordered_json answers;
  AppState state;
  answers["snapshot_idle"] = answer(state, "snapshot");

  FakeEngine engine;
  {
    auto service = state.service.lock();
    EXPECT_EQ(start_run(*service, RunMode::Full, engine.main()), std::nullopt);
  }
  answers["snapshot_running"] = answer(state, "snapshot");
  engine.release = true;
  {
    auto service = state.service.lock();
    wait_joined(*service);
    service->samples = {Sample{0, 12, std::nullopt, 40}, Sample{150, 4, 4, 0}};
  }
  answers["snapshot_done"] = answer(state, "snapshot");
  answers["samples"] = answer(state, "samples");
  // Kept as the text itself: the page reads the rows from the answer's text
  // and takes a fast path only for the exact form the host writes, so the
  // form is what its test must see. A highlighted number and a draw give
  // both highlight states and hit counts.
  const auto rows = invoke(
      state, "rows", R"({"offset":0,"limit":200,"query":{"dezena":2,"only_highlighted":false,"draw":[1,2,3,7,8,9]}})");
  EXPECT_TRUE(rows.ok) << rows.text;
  answers["rows"] = rows.text;
  return answers;
}

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(PageFixture, IsWhatTheHostAnswersNow) {
  const std::string text = host_answers().dump(2) + "\n";
  const auto fresh = std::filesystem::path(ZELMOR_BINARY_DIR) / "page-fixture" / "host-answers.json";
  std::filesystem::create_directories(fresh.parent_path());
  std::ofstream(fresh, std::ios::binary) << text;

  const auto committed = std::filesystem::path(ZELMOR_SOURCE_DIR) / kCommitted;
  if (read_file(committed) != text) {
    ADD_FAILURE() << kCommitted << " is not what the host answers now, so the page's tests would check the page "
                  << "against answers the host no longer gives. If the change is meant, take the new answers with\n"
                  << "  cp " << fresh << " " << committed << "\nand make the page follow them.";
  }
}

}  // namespace
}  // namespace zelmor
