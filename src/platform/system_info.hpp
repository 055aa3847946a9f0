#pragma once
// The system-information reader: processors, machine processor use, memory and
// the use of single processes, as each platform's backend reads them. The
// reader keeps what it read last; every figure stays as it is until the
// refresh that covers it is called. Not thread-safe: its owner locks it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zelmor::platform {

using ProcessId = std::uint32_t;

struct ProcessorInfo {
  std::string brand;                // as the processor reports it, untrimmed
  std::uint64_t frequency_mhz = 0;  // current frequency when the list was read
};

struct ProcessUsage {
  float cpu_percent = 0.0f;        // percent of one logical processor since the previous refresh of the process
  std::uint64_t memory_bytes = 0;  // resident memory (the working set on Windows)
};

class SystemInfo {
 public:
  virtual ~SystemInfo() = default;

  // One entry per logical processor, in the operating system's order; read
  // when the reader was made.
  virtual const std::vector<ProcessorInfo>& processors() const = 0;
  // Asks the operating system on every call; none when it cannot tell.
  virtual std::optional<std::uint64_t> physical_core_count() = 0;

  // Measures the machine's processor use since the previous refresh.
  virtual void refresh_cpu_usage() = 0;
  // Percent of the whole machine, 0 to 100, as of the last refresh.
  virtual float global_cpu_usage() const = 0;

  virtual void refresh_memory() = 0;
  // Bytes of physical memory, as of the last refresh.
  virtual std::uint64_t total_memory() const = 0;

  // Reads one process's processor time and memory into the process table;
  // a process that no longer exists leaves the table.
  virtual void refresh_process(ProcessId pid) = 0;
  // The process's figures from its last refresh; none when it is not in the table.
  virtual std::optional<ProcessUsage> process(ProcessId pid) const = 0;
};

// This platform's reader, with an empty process table and the processor list,
// its usage and the memory figures already read.
std::unique_ptr<SystemInfo> make_system_info();

// The id of the calling process; none where the platform cannot give it.
std::optional<ProcessId> current_process_id();

// Bytes of address space the calling process may still take before the
// system refuses it more: what its address-space limit leaves, or the largest
// number when no such limit is set.
std::uint64_t address_space_left();

}  // namespace zelmor::platform
