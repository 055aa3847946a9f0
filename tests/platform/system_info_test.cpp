// The Linux system-information reader: its readings against what the system
// itself says, and its /proc readers on fixed samples.
#include "platform/system_info.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/linux/system_info_proc.hpp"

namespace zelmor::platform {
namespace {

std::string file_text(const char* path) {
  std::ifstream in(path);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

double thread_cpu_seconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Runs until this thread has had `length` of processor time, however long a
// loaded machine takes to give it (a minute at most), so the time is sure to
// show in the kernel's tick counts.
void burn_cpu(std::chrono::milliseconds length) {
  const double wanted = thread_cpu_seconds() + std::chrono::duration<double>(length).count();
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  volatile std::uint64_t sink = 0;
  while (thread_cpu_seconds() < wanted && std::chrono::steady_clock::now() < give_up) {
    for (int i = 0; i < 10000; ++i) sink = sink + static_cast<std::uint64_t>(i);
  }
}

TEST(SystemInfo, ListsOneProcessorPerLogicalProcessorWithABrand) {
  const auto info = make_system_info();
  ASSERT_EQ(info->processors().size(), std::thread::hardware_concurrency());
  EXPECT_FALSE(info->processors().front().brand.empty());
  if (file_text("/proc/cpuinfo").find("cpu MHz") != std::string::npos) {
    EXPECT_GT(info->processors().front().frequency_mhz, 0u);
  }
  const auto cores = info->physical_core_count();
  ASSERT_TRUE(cores);
  EXPECT_GE(*cores, 1u);
  EXPECT_LE(*cores, info->processors().size());
}

TEST(SystemInfo, TotalMemoryIsMemTotalInBytes) {
  const auto info = make_system_info();
  std::istringstream meminfo(file_text("/proc/meminfo"));
  std::string key;
  std::uint64_t kib = 0;
  meminfo >> key >> kib;
  ASSERT_EQ(key, "MemTotal:");
  EXPECT_EQ(info->total_memory(), kib * 1024);
}

TEST(SystemInfo, MachineUseIsMeasuredBetweenTwoRefreshes) {
  const auto info = make_system_info();
  EXPECT_EQ(info->global_cpu_usage(), 0.0f);  // a baseline only
  burn_cpu(std::chrono::milliseconds(150));
  info->refresh_cpu_usage();
  EXPECT_GT(info->global_cpu_usage(), 0.0f);
  EXPECT_LE(info->global_cpu_usage(), 100.0f);
}

TEST(SystemInfo, OwnProcessUseCountsItsProcessorTimeAndResidentMemory) {
  const auto info = make_system_info();
  const auto pid = current_process_id();
  ASSERT_TRUE(pid);
  EXPECT_EQ(*pid, static_cast<ProcessId>(getpid()));
  EXPECT_FALSE(info->process(*pid));  // the table starts empty
  info->refresh_process(*pid);
  ASSERT_TRUE(info->process(*pid));
  EXPECT_EQ(info->process(*pid)->cpu_percent, 0.0f);
  burn_cpu(std::chrono::milliseconds(300));
  info->refresh_process(*pid);
  const auto usage = info->process(*pid);
  ASSERT_TRUE(usage);
  // One busy thread: how much of a processor it got in wall time depends on
  // the machine's load, so only that its time counted at all is certain.
  EXPECT_GT(usage->cpu_percent, 0.0f);
  EXPECT_LT(usage->cpu_percent, 100.0f * static_cast<float>(std::thread::hardware_concurrency()) + 10.0f);
  std::istringstream statm(file_text("/proc/self/statm"));
  std::uint64_t size = 0, resident = 0;
  statm >> size >> resident;
  const auto page = static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
  EXPECT_GT(usage->memory_bytes, 0u);
  EXPECT_NEAR(static_cast<double>(usage->memory_bytes), static_cast<double>(resident * page), 64.0 * 1024 * 1024);
}

TEST(SystemInfo, AProcessThatEndedLeavesTheTable) {
  const auto info = make_system_info();
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    pause();
    _exit(0);
  }
  const auto id = static_cast<ProcessId>(child);
  info->refresh_process(id);
  EXPECT_TRUE(info->process(id));
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  info->refresh_process(id);
  EXPECT_FALSE(info->process(id));
}

// What an address-space limit leaves: less than the limit by what the
// process already holds; without a limit, no bound at all. Run in a child,
// which the limits leave behind.
int check_address_space_left() {
  rlimit limit{};
  ::getrlimit(RLIMIT_AS, &limit);
  limit.rlim_cur = RLIM_INFINITY;
  if (::setrlimit(RLIMIT_AS, &limit) == 0 && address_space_left() != UINT64_MAX) return 1;
  std::istringstream statm(file_text("/proc/self/statm"));
  std::uint64_t pages = 0;
  statm >> pages;
  const std::uint64_t used = pages * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
  limit.rlim_cur = used + (std::uint64_t{1} << 30);
  if (::setrlimit(RLIMIT_AS, &limit) != 0) return 2;
  const std::uint64_t left = address_space_left();
  return left < limit.rlim_cur && left > (std::uint64_t{1} << 29) ? 0 : 3;
}

TEST(SystemInfo, AddressSpaceLeftIsWhatTheLimitLeaves) {
  EXPECT_EXIT(std::_Exit(check_address_space_left()), ::testing::ExitedWithCode(0), "");
}

TEST(ProcText, ProcessTicksAreCountedFromTheLastParenthesis) {
  const std::string stat = "4242 (a) b) (c d) S 1 4242 4242 0 -1 4194304 97 0 0 0 17 25 0 0 20 0 1 0 88901 3133440 408";
  EXPECT_EQ(linux_proc::parse_process_ticks(stat), 42u);
  EXPECT_FALSE(linux_proc::parse_process_ticks("4242 (cut) S 1 2"));
  EXPECT_FALSE(linux_proc::parse_process_ticks(""));
}

TEST(ProcText, StatCpuLineAddsTheTimesUpToStealAndCountsWaitingAsIdle) {
  const auto times = linux_proc::parse_stat_cpu("cpu  10 1 5 100 4 2 3 7 50 60\ncpu0 1 1 1 1\n");
  ASSERT_TRUE(times);
  EXPECT_EQ(times->total, 132u);
  EXPECT_EQ(times->idle, 104u);
  EXPECT_FALSE(linux_proc::parse_stat_cpu("intr 1 2 3\n"));
}

TEST(ProcText, CpuinfoBlocksKeepTheirBrandsFrequenciesAndCores) {
  const std::string x86 =
      "processor\t: 0\nmodel name\t:  Some CPU @ 3.0GHz \ncpu MHz\t\t: 2096.927\nphysical id\t: 0\n"
      "core id\t\t: 3\n\nprocessor\t: 1\nmodel name\t: Some CPU @ 3.0GHz\ncpu MHz\t\t: 800.000\n";
  const auto entries = linux_proc::parse_cpuinfo(x86);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].brand, " Some CPU @ 3.0GHz ");  // trimming is the caller's
  EXPECT_EQ(entries[0].mhz, 2096u);
  EXPECT_EQ(entries[0].core_id, 3u);
  EXPECT_EQ(entries[1].processor, 1u);
  EXPECT_EQ(entries[1].mhz, 800u);
  EXPECT_FALSE(entries[1].core_id);

  const std::string arm =
      "Processor\t: ARMv7 rev 4 (v7l)\nprocessor\t: 0\nBogoMIPS\t: 38.40\n\n"
      "processor\t: 1\n\nHardware\t: BCM2835\n";
  const auto arm_entries = linux_proc::parse_cpuinfo(arm);
  ASSERT_EQ(arm_entries.size(), 2u);
  EXPECT_EQ(arm_entries[1].brand, "BCM2835");
  EXPECT_FALSE(arm_entries[0].mhz);
}

TEST(ProcText, MeminfoTotalIsInBytes) {
  EXPECT_EQ(linux_proc::parse_meminfo_total("MemTotal:       24682084 kB\nMemFree: 1 kB\n"), 24682084ull * 1024);
  EXPECT_FALSE(linux_proc::parse_meminfo_total("MemFree: 1 kB\n"));
}

}  // namespace
}  // namespace zelmor::platform
