#pragma once
// Readers of the /proc and /sys texts the Linux system-information reader
// uses, kept apart from the files so they can be checked on fixed samples.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system_info.hpp"

namespace zelmor::platform::linux_proc {

// One processor block of /proc/cpuinfo.
struct CpuinfoEntry {
  std::uint32_t processor = 0;              // the "processor" number, the kernel's cpu index
  std::string brand;                        // "model name" (x86), else "Processor" or "Hardware"
  std::optional<std::uint64_t> mhz;         // "cpu MHz", truncated
  std::optional<std::uint64_t> package_id;  // "physical id"
  std::optional<std::uint64_t> core_id;     // "core id"
};

std::vector<CpuinfoEntry> parse_cpuinfo(std::string_view text);

// The aggregate "cpu" line of /proc/stat: all time and idle time (idle plus
// waiting for input and output), in clock ticks.
struct CpuTimes {
  std::uint64_t total = 0;
  std::uint64_t idle = 0;
};
std::optional<CpuTimes> parse_stat_cpu(std::string_view text);

// MemTotal of /proc/meminfo, in bytes.
std::optional<std::uint64_t> parse_meminfo_total(std::string_view text);

// utime + stime of /proc/<pid>/stat, in clock ticks. The command name in
// parentheses may itself hold blanks and parentheses, so fields are counted
// from the last closing one.
std::optional<std::uint64_t> parse_process_ticks(std::string_view text);

// The resident page count, the second field of /proc/<pid>/statm.
std::optional<std::uint64_t> parse_statm_resident(std::string_view text);

// The whole file, or none when it cannot be opened.
std::optional<std::string> read_file(const std::string& path);

}  // namespace zelmor::platform::linux_proc
