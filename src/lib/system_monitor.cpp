// maquina's and leitura_sistema's bodies over the system-information reader.
#include "lib/system_monitor.hpp"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "lib/json_float.hpp"
#include "platform/json_text.hpp"

namespace zelmor {

namespace {

// Strips the same six whitespace characters from both ends, so " X3 \n" becomes "X3". An
// all-whitespace string gives an empty one.
std::string trimmed(const std::string& s) {
  const auto first = s.find_first_not_of(" \t\r\n\f\v");
  if (first == std::string::npos) return {};
  const auto last = s.find_last_not_of(" \t\r\n\f\v");
  return s.substr(first, last - first + 1);
}

}  // namespace

// Delegates to the two-argument constructor, which is also how a caller supplies its own reader
// and process id.
SystemMonitor::SystemMonitor() : SystemMonitor(platform::current_process_id(), platform::make_system_info()) {}

SystemMonitor::SystemMonitor(std::optional<platform::ProcessId> pid_in, std::unique_ptr<platform::SystemInfo> system_in)
    : pid(pid_in), system(std::move(system_in)) {}

MachineInfo machine_info(SystemMonitor& monitor) {
  platform::SystemInfo& system = *monitor.system;
  MachineInfo info;
  // threads counts the processor entries, while brand and frequency come from the first entry
  // only.
  const auto& processors = system.processors();
  if (!processors.empty()) {
    info.cpu = trimmed(processors.front().brand);
    // Megahertz to gigahertz: 3600 MHz gives 3.6.
    info.ghz = static_cast<double>(processors.front().frequency_mhz) / 1000.0;
  }
  info.nucleos = system.physical_core_count();
  info.threads = processors.size();
  info.ram_total = system.total_memory();
  return info;
}

SystemReading system_reading(SystemMonitor& monitor) {
  platform::SystemInfo& system = *monitor.system;
  system.refresh_cpu_usage();
  system.refresh_memory();
  // At least 1, so a system listing no processors divides by 1 rather than 0.
  const float n = static_cast<float>(std::max<std::size_t>(system.processors().size(), 1));
  SystemReading reading;
  // Without a process id, or when the process is not found, cpu_proc and mem_proc stay 0.
  if (monitor.pid) {
    system.refresh_process(*monitor.pid);
    if (const auto own = system.process(*monitor.pid)) {
      // The process figure is divided by the processor count: 400 percent on 8 processors reads as
      // 50.
      const float share = own->cpu_percent / n;
      // A use that cannot be computed reads as the cap, never as null.
      reading.cpu_proc = std::isnan(share) ? 100.0f : std::min(share, 100.0f);
      reading.mem_proc = own->memory_bytes;
    }
  }
  reading.cpu_total = system.global_cpu_usage();
  reading.mem_total = system.total_memory();
  return reading;
}

std::string to_json_text(const MachineInfo& info) {
  nlohmann::ordered_json j;
  j["cpu"] = info.cpu;
  // Unknown physical cores are written as JSON null, not 0.
  j["nucleos"] = info.nucleos ? nlohmann::ordered_json(*info.nucleos) : nlohmann::ordered_json(nullptr);
  j["threads"] = info.threads;
  j["ghz"] = info.ghz;
  j["ram_total"] = info.ram_total;
  return platform::json_text(j);
}

std::string to_json_text(const SystemReading& reading) {
  // Written by hand: the JSON library would widen the 32-bit floats first
  // and print the double's digits.
  return "{\"cpu_proc\":" + json_float_text(reading.cpu_proc) + ",\"cpu_total\":" + json_float_text(reading.cpu_total) +
         ",\"mem_proc\":" + std::to_string(reading.mem_proc) + ",\"mem_total\":" + std::to_string(reading.mem_total) +
         "}";
}

}  // namespace zelmor
