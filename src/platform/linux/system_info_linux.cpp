// The Linux system-information reader, from /proc and /sys.
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <set>
#include <utility>

#include "platform/linux/system_info_proc.hpp"
#include "platform/system_info.hpp"

namespace zelmor::platform {

namespace {

using linux_proc::read_file;
using Clock = std::chrono::steady_clock;

std::string cpu_dir(std::uint32_t n) { return "/sys/devices/system/cpu/cpu" + std::to_string(n); }

// std::stoull skips leading blanks and stops at the first non-digit, so "2400000\n" gives 2400000;
// an unreadable file or text with no leading number gives none.
std::optional<std::uint64_t> read_number(const std::string& path) {
  const auto text = read_file(path);
  if (!text) return std::nullopt;
  try {
    return std::stoull(*text);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

class LinuxSystemInfo final : public SystemInfo {
 public:
  // Takes the first readings at once, so processors() and total_memory() have figures and the
  // first later refresh_cpu_usage() already has a baseline to measure against.
  LinuxSystemInfo() {
    read_processors();
    refresh_cpu_usage();
    refresh_memory();
  }

  const std::vector<ProcessorInfo>& processors() const override { return processors_; }

  // Counts distinct (package, core) pairs, so two hyperthreads on one core count once; for
  // example, 8 blocks on one package with core ids 0 to 3 give 4.
  std::optional<std::uint64_t> physical_core_count() override {
    const auto cpuinfo = linux_proc::parse_cpuinfo(read_file("/proc/cpuinfo").value_or(""));
    std::set<std::pair<std::uint64_t, std::uint64_t>> from_sysfs, from_cpuinfo;
    // An empty cpuinfo marks sysfs as incomplete, so an empty set is never reported as zero cores;
    // with no cpuinfo pairs either, the result is none.
    bool sysfs_complete = !cpuinfo.empty();
    for (const auto& e : cpuinfo) {
      const auto package = read_number(cpu_dir(e.processor) + "/topology/physical_package_id");
      const auto core = read_number(cpu_dir(e.processor) + "/topology/core_id");
      if (package && core) {
        from_sysfs.emplace(*package, *core);
      } else {
        sysfs_complete = false;
      }
      if (e.package_id && e.core_id) from_cpuinfo.emplace(*e.package_id, *e.core_id);
    }
    // The sysfs topology is used only when every block had both files; otherwise the pairs from
    // cpuinfo's "physical id" and "core id" are used.
    if (sysfs_complete) return from_sysfs.size();
    if (!from_cpuinfo.empty()) return from_cpuinfo.size();
    return std::nullopt;
  }

  // Usage is the busy share of the ticks between two readings; for example, total up 400 and idle
  // up 300 gives 100 busy, so 25 %.
  void refresh_cpu_usage() override {
    const auto times = linux_proc::parse_stat_cpu(read_file("/proc/stat").value_or(""));
    if (!times) return;
    // The first reading only sets the baseline; a refresh within the same
    // clock tick keeps the previous figure.
    if (last_times_ && times->total > last_times_->total) {
      const double total = static_cast<double>(times->total - last_times_->total);
      // An idle count that went backwards counts as 0, and the next line caps idle at the total so
      // busy never goes negative.
      const std::uint64_t idle_ticks = times->idle >= last_times_->idle ? times->idle - last_times_->idle : 0;
      const double busy = total - std::min(static_cast<double>(idle_ticks), total);
      global_usage_ = static_cast<float>(100.0 * busy / total);
    }
    // The baseline moves even when the total did not rise.
    last_times_ = times;
  }

  float global_cpu_usage() const override { return global_usage_; }

  // An unreadable or unparsable /proc/meminfo keeps the previous total.
  void refresh_memory() override {
    if (const auto total = linux_proc::parse_meminfo_total(read_file("/proc/meminfo").value_or(""))) {
      total_memory_ = *total;
    }
  }

  std::uint64_t total_memory() const override { return total_memory_; }

  void refresh_process(ProcessId pid) override {
    const std::string dir = "/proc/" + std::to_string(pid);
    const auto ticks = linux_proc::parse_process_ticks(read_file(dir + "/stat").value_or(""));
    // A process whose stat cannot be read or parsed is dropped, so process() then returns none for
    // it.
    if (!ticks) {
      processes_.erase(pid);
      return;
    }
    const auto resident = linux_proc::parse_statm_resident(read_file(dir + "/statm").value_or(""));
    const Clock::time_point now = Clock::now();
    auto [it, fresh] = processes_.try_emplace(pid);
    Tracked& p = it->second;
    // The first refresh of a pid only records ticks and time, so cpu_percent stays 0 until a
    // second refresh.
    if (!fresh) {
      const double seconds = std::chrono::duration<double>(now - p.at).count();
      // For example, 50 ticks at 100 ticks per second over 1 s is 0.5 s of CPU, so 50 %; fewer
      // ticks than last time keep the previous figure.
      if (seconds > 0 && *ticks >= p.ticks) {
        const double cpu_seconds = static_cast<double>(*ticks - p.ticks) / ticks_per_second_;
        p.usage.cpu_percent = static_cast<float>(100.0 * cpu_seconds / seconds);
      }
    }
    p.ticks = *ticks;
    p.at = now;
    // Resident pages times page size, so 1000 pages at 4096 bytes is 4,096,000 bytes; without
    // statm the figure is 0.
    p.usage.memory_bytes = resident.value_or(0) * page_size_;
  }

  std::optional<ProcessUsage> process(ProcessId pid) const override {
    const auto it = processes_.find(pid);
    if (it == processes_.end()) return std::nullopt;
    return it->second.usage;
  }

 private:
  struct Tracked {
    std::uint64_t ticks = 0;  // processor time at the last refresh, in clock ticks
    Clock::time_point at{};   // when it was read
    ProcessUsage usage;       // figures of the last refresh; 0 % after the first
  };

  void read_processors() {
    for (const auto& e : linux_proc::parse_cpuinfo(read_file("/proc/cpuinfo").value_or(""))) {
      // The kernel's current frequency where a frequency driver runs (kHz),
      // else the figure /proc/cpuinfo gives.
      std::uint64_t mhz = e.mhz.value_or(0);
      // scaling_cur_freq is in kHz, so 2400000 becomes 2400 MHz and overrides the cpuinfo figure.
      if (const auto khz = read_number(cpu_dir(e.processor) + "/cpufreq/scaling_cur_freq")) mhz = *khz / 1000;
      processors_.push_back({e.brand, mhz});
    }
    if (processors_.empty()) {
      // No /proc/cpuinfo blocks (a restricted /proc): still one entry per
      // online processor, without brand or frequency.
      const long online = sysconf(_SC_NPROCESSORS_ONLN);
      // sysconf returns -1 on failure, which leaves the list empty.
      processors_.resize(online > 0 ? static_cast<std::size_t>(online) : 0);
    }
  }

  std::vector<ProcessorInfo> processors_;
  // Empty until the first successful /proc/stat read.
  std::optional<linux_proc::CpuTimes> last_times_;
  float global_usage_ = 0.0f;
  std::uint64_t total_memory_ = 0;
  // Holds only the pids passed to refresh_process that were still readable.
  std::map<ProcessId, Tracked> processes_;
  // Kernel clock ticks per second, used to turn process ticks into seconds; 100 when sysconf
  // fails.
  double ticks_per_second_ = [] {
    const long hz = sysconf(_SC_CLK_TCK);
    return hz > 0 ? static_cast<double>(hz) : 100.0;
  }();
  // Used for statm page counts; 4096 when sysconf fails.
  std::uint64_t page_size_ = [] {
    const long size = sysconf(_SC_PAGESIZE);
    return size > 0 ? static_cast<std::uint64_t>(size) : 4096;
  }();
};

}  // namespace

std::unique_ptr<SystemInfo> make_system_info() { return std::make_unique<LinuxSystemInfo>(); }

std::optional<ProcessId> current_process_id() { return static_cast<ProcessId>(getpid()); }

// Returns the bytes the RLIMIT_AS soft limit still allows beyond the current virtual size; with a
// 4 GiB limit and 262144 pages of 4096 bytes used, that is 3 GiB, and the result is 0 once usage
// reaches the limit.
std::uint64_t address_space_left() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return UINT64_MAX;
  // The first field of statm: pages of address space in use.
  std::uint64_t pages = 0;
  const auto statm = read_file("/proc/self/statm");
  // An unreadable statm counts as no pages used, so the whole limit is returned.
  if (statm) pages = std::strtoull(statm->c_str(), nullptr, 10);
  const std::uint64_t used = pages * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
  return limit.rlim_cur > used ? limit.rlim_cur - used : 0;
}

}  // namespace zelmor::platform
