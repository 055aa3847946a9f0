#pragma once
// The machine's figures for the page's system panel: the own process id and
// the system-information reader (SystemMonitor, kept behind its own lock in
// the application state), and the records of maquina and leitura_sistema.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/system_info.hpp"

namespace zelmor {

struct SystemMonitor {
  std::optional<platform::ProcessId> pid;        // the host's own process, taken at start-up
  std::unique_ptr<platform::SystemInfo> system;  // processors, usage, memory and the processes read so far; never null

  // As start-up builds it with the application state: this platform's
  // reader, already holding the processor list, its usage and the memory
  // figures, and the own process id.
  SystemMonitor();
  SystemMonitor(std::optional<platform::ProcessId> pid_in, std::unique_ptr<platform::SystemInfo> system_in);
};

// What maquina answers.
struct MachineInfo {
  std::string cpu;                       // the first processor's brand, trimmed; empty without processors
  std::optional<std::uint64_t> nucleos;  // physical cores; none when the system cannot tell
  std::uint64_t threads = 0;             // logical processors
  double ghz = 0.0;                      // the first processor's frequency at start-up, in GHz
  std::uint64_t ram_total = 0;           // bytes, as of the last reading
};

// What leitura_sistema answers.
struct SystemReading {
  float cpu_proc = 0.0f;        // the host's processor use over all processors, percent, at most 100
  float cpu_total = 0.0f;       // the machine's processor use, percent
  std::uint64_t mem_proc = 0;   // the host's memory in bytes; 0 when it was not found
  std::uint64_t mem_total = 0;  // total memory in bytes
};

// Both are called with the monitor lock held. machine_info refreshes nothing;
// system_reading refreshes the processor usage, the memory figures and the
// own process.
MachineInfo machine_info(SystemMonitor& monitor);
SystemReading system_reading(SystemMonitor& monitor);

std::string to_json_text(const MachineInfo& info);
std::string to_json_text(const SystemReading& reading);

}  // namespace zelmor
