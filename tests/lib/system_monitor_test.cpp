// maquina's and leitura_sistema's records over a scripted reader, and the
// float rule of their JSON.
#include "lib/system_monitor.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>

#include "lib/json_float.hpp"

namespace zelmor {
namespace {

// A reader whose figures the test sets, counting the refreshes asked of it.
class ScriptedSystemInfo : public platform::SystemInfo {
 public:
  std::vector<platform::ProcessorInfo> list;
  std::optional<std::uint64_t> cores;
  float global = 0.0f;
  std::uint64_t memory = 0;
  std::map<platform::ProcessId, platform::ProcessUsage> table;  // what a process refresh finds
  std::map<platform::ProcessId, platform::ProcessUsage> seen;   // the process table so far
  int cpu_refreshes = 0, memory_refreshes = 0, process_refreshes = 0;

  const std::vector<platform::ProcessorInfo>& processors() const override { return list; }
  std::optional<std::uint64_t> physical_core_count() override { return cores; }
  void refresh_cpu_usage() override { ++cpu_refreshes; }
  float global_cpu_usage() const override { return global; }
  void refresh_memory() override {
    // This holds for each memory refresh only if a CPU refresh came just before it, one of each
    // per reading.
    EXPECT_EQ(memory_refreshes, cpu_refreshes - 1) << "processor use is refreshed first";
    ++memory_refreshes;
  }
  std::uint64_t total_memory() const override { return memory; }
  // The scripted entry is copied into seen, or dropped when the table lacks the pid, so process()
  // reflects only the latest refresh.
  void refresh_process(platform::ProcessId pid) override {
    ++process_refreshes;
    if (auto it = table.find(pid); it != table.end()) {
      seen[pid] = it->second;
    } else {
      seen.erase(pid);
    }
  }
  std::optional<platform::ProcessUsage> process(platform::ProcessId pid) const override {
    auto it = seen.find(pid);
    if (it == seen.end()) return std::nullopt;
    return it->second;
  }
};

// info points into the reader the monitor owns and is valid only as long as the monitor lives.
struct Fixture {
  ScriptedSystemInfo* info;
  SystemMonitor monitor;
};

Fixture eight_processors(std::optional<platform::ProcessId> pid = 7) {
  auto info = std::make_unique<ScriptedSystemInfo>();
  ScriptedSystemInfo* raw = info.get();
  // Eight identical processors with a padded brand and a frequency of 3400, which machine_info
  // reports as 3.4 GHz.
  raw->list.assign(8, {"  Some CPU @ 3.0GHz \t", 3400});
  raw->cores = 4;
  raw->memory = 16ull << 30;
  return {raw, SystemMonitor{pid, std::move(info)}};
}

TEST(SystemReading, OwnProcessUseIsSharedOverAllProcessorsAndCapped) {
  struct Case {
    float use;       // percent of one processor
    float cpu_proc;  // expected
  };
  // The use is divided by the processor count and capped at 100: 200 over 8 is 25, 900 over 8 is
  // 112.5 and becomes 100, and NaN and infinity also read 100.
  const Case cases[] = {
      {200.0f, 25.0f},
      {900.0f, 100.0f},  // a measuring glitch above every processor
      {std::numeric_limits<float>::quiet_NaN(), 100.0f},
      {std::numeric_limits<float>::infinity(), 100.0f},
      {0.0f, 0.0f},
  };
  for (const auto& c : cases) {
    auto f = eight_processors();
    f.info->table[7] = {c.use, 123456};
    const SystemReading r = system_reading(f.monitor);
    EXPECT_EQ(r.cpu_proc, c.cpu_proc) << c.use;
    EXPECT_EQ(r.mem_proc, 123456u);
  }
}

TEST(SystemReading, AMissingOrUnknownProcessReadsZero) {
  // Process 7 has no scripted entry, and in the second case no pid is known at all; only a known
  // pid leads to a process refresh.
  for (auto pid : {std::optional<platform::ProcessId>{7}, std::optional<platform::ProcessId>{}}) {
    auto f = eight_processors(pid);
    f.info->global = 12.5f;
    const SystemReading r = system_reading(f.monitor);
    EXPECT_EQ(r.cpu_proc, 0.0f);
    EXPECT_EQ(r.mem_proc, 0u);
    EXPECT_EQ(r.cpu_total, 12.5f);
    EXPECT_EQ(r.mem_total, 16ull << 30);
    EXPECT_EQ(f.info->process_refreshes, pid ? 1 : 0);
  }
}

TEST(SystemReading, WithoutProcessorsTheShareIsOverOne) {
  auto f = eight_processors();
  f.info->list.clear();
  f.info->table[7] = {40.0f, 1};
  // With an empty processor list the use is divided by one, so 40 stays 40.
  EXPECT_EQ(system_reading(f.monitor).cpu_proc, 40.0f);
}

TEST(MachineInfo, ComesFromStartUpFiguresAndTheLastReading) {
  auto f = eight_processors();
  const MachineInfo first = machine_info(f.monitor);
  // The brand is trimmed of its surrounding spaces and tab; threads is the processor count and
  // nucleos the physical core count.
  EXPECT_EQ(first.cpu, "Some CPU @ 3.0GHz");
  EXPECT_EQ(first.nucleos, 4u);
  EXPECT_EQ(first.threads, 8u);
  EXPECT_EQ(first.ghz, 3.4);
  // machine_info by itself triggers no refresh of any kind.
  EXPECT_EQ(f.info->cpu_refreshes + f.info->memory_refreshes + f.info->process_refreshes, 0);

  f.info->memory = 8ull << 30;  // what the next reading finds
  const SystemReading reading = system_reading(f.monitor);
  const MachineInfo second = machine_info(f.monitor);
  EXPECT_EQ(second.cpu, first.cpu);
  EXPECT_EQ(second.threads, first.threads);
  EXPECT_EQ(second.ghz, first.ghz);
  // ram_total follows the memory total of the latest reading, here 8 GiB instead of the 16 GiB set
  // at start.
  EXPECT_EQ(second.ram_total, reading.mem_total);
}

TEST(MachineInfo, UnknownCoresAndNoProcessorsAreAnsweredAsSuch) {
  auto f = eight_processors();
  f.info->cores.reset();
  // An unknown core count is written as null, and no processors gives an empty brand, 0 threads
  // and ghz 0.0.
  EXPECT_EQ(to_json_text(machine_info(f.monitor)),
            R"({"cpu":"Some CPU @ 3.0GHz","nucleos":null,"threads":8,"ghz":3.4,"ram_total":17179869184})");
  f.info->list.clear();
  f.info->cores = 2;
  EXPECT_EQ(to_json_text(machine_info(f.monitor)),
            R"({"cpu":"","nucleos":2,"threads":0,"ghz":0.0,"ram_total":17179869184})");
}

TEST(SystemReading, JsonWritesFloatsInTheirOwnWidth) {
  const SystemReading r{2.4f, 25.0f, 10, 20};
  EXPECT_EQ(to_json_text(r), R"({"cpu_proc":2.4,"cpu_total":25.0,"mem_proc":10,"mem_total":20})");
}

TEST(JsonFloat, IsTheShortestTextOfItsWidth) {
  struct Case {
    float value;
    const char* text;
  };
  // Finite floats get the shortest text that reads back as the same float, with ".0" on whole
  // numbers; very large or small values use exponent form, and non-finite values are written as
  // null.
  const Case floats[] = {
      {2.4f, "2.4"},
      {25.0f, "25.0"},
      {0.0f, "0.0"},
      {100.0f, "100.0"},
      {0.1f, "0.1"},
      {33.333332f, "33.333332"},
      {-1.5f, "-1.5"},
      {100000.0f, "100000.0"},
      {1e15f, "999999986991104.0"},
      {-2e6f, "-2000000.0"},
      {1e20f, "1e+20"},
      {0.0001f, "1e-04"},
      {std::numeric_limits<float>::infinity(), "null"},
      {std::nanf(""), "null"},
  };
  for (const auto& c : floats) EXPECT_EQ(json_float_text(c.value), c.text) << c.text;
  EXPECT_EQ(json_float_text(2.4), "2.4");
  EXPECT_EQ(json_float_text(1e6), "1000000.0");
  EXPECT_EQ(json_float_text(-0.0), "-0.0");
  // Widening 2.4f to double exposes the float's exact value, which the double's own shortest text
  // then shows.
  EXPECT_EQ(json_float_text(static_cast<double>(2.4f)), "2.4000000953674316");
  EXPECT_EQ(json_float_text(-std::numeric_limits<double>::infinity()), "null");
}

TEST(SystemMonitor, StartsWithTheOwnProcessAndThisMachinesReader) {
  // This uses the real reader of the machine running the test, so only loose bounds are checked.
  SystemMonitor monitor;
  ASSERT_TRUE(monitor.pid);
  ASSERT_TRUE(monitor.system);
  EXPECT_FALSE(monitor.system->processors().empty());
  const SystemReading r = system_reading(monitor);
  EXPECT_GT(r.mem_proc, 0u);
  EXPECT_GT(r.mem_total, r.mem_proc);
  EXPECT_GE(r.cpu_proc, 0.0f);
  EXPECT_LE(r.cpu_proc, 100.0f);
}

}  // namespace
}  // namespace zelmor
