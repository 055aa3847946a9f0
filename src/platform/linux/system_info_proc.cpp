// Readers of the /proc texts behind the Linux system-information reader.
#include "platform/linux/system_info_proc.hpp"

#include <charconv>
#include <fstream>
#include <sstream>

namespace zelmor::platform::linux_proc {

namespace {

std::string_view trim(std::string_view s) {
  const auto first = s.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t\r\n");
  return s.substr(first, last - first + 1);
}

// The leading decimal digits of s (after blanks) as a number; none without any.
std::optional<std::uint64_t> leading_number(std::string_view s) {
  s = trim(s);
  std::uint64_t value = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (ec != std::errc{}) return std::nullopt;
  return value;
}

// Splits "key<blanks>: value" lines; false for lines without a colon.
bool split_field(std::string_view line, std::string_view& key, std::string_view& value) {
  const auto colon = line.find(':');
  if (colon == std::string_view::npos) return false;
  key = trim(line.substr(0, colon));
  value = line.substr(colon + 1);
  // Only the blank after the colon goes; the value's own leading blanks stay.
  if (!value.empty() && value.front() == ' ') value.remove_prefix(1);
  if (!value.empty() && value.back() == '\r') value.remove_suffix(1);
  return true;
}

// Calls visit(line) for every line of the text.
template <typename Visit>
void each_line(std::string_view text, Visit visit) {
  while (!text.empty()) {
    const auto end = text.find('\n');
    visit(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
}

}  // namespace

std::vector<CpuinfoEntry> parse_cpuinfo(std::string_view text) {
  std::vector<CpuinfoEntry> entries;
  std::string fallback_brand;  // ARM kernels name the machine once, outside the blocks
  each_line(text, [&](std::string_view line) {
    std::string_view key, value;
    if (!split_field(line, key, value)) return;
    if (key == "processor") {
      if (const auto n = leading_number(value)) {
        entries.push_back({});
        entries.back().processor = static_cast<std::uint32_t>(*n);
      }
      return;
    }
    if (key == "Hardware" || (key == "Processor" && entries.empty())) {
      fallback_brand = std::string(value);
      return;
    }
    if (entries.empty()) return;
    CpuinfoEntry& e = entries.back();
    if (key == "model name" || key == "Processor") {
      e.brand = std::string(value);
    } else if (key == "cpu MHz") {
      e.mhz = leading_number(value);
    } else if (key == "physical id") {
      e.package_id = leading_number(value);
    } else if (key == "core id") {
      e.core_id = leading_number(value);
    }
  });
  for (auto& e : entries) {
    if (e.brand.empty()) e.brand = fallback_brand;
  }
  return entries;
}

std::optional<CpuTimes> parse_stat_cpu(std::string_view text) {
  const auto end = text.find('\n');
  std::string_view line = text.substr(0, end);
  if (line.substr(0, 4) != "cpu ") return std::nullopt;
  line.remove_prefix(4);
  // user nice system idle iowait irq softirq steal; guest time is already
  // inside user and nice, so the fields after steal are not added again.
  std::uint64_t fields[8] = {};
  std::size_t read = 0;
  std::istringstream in{std::string(line)};
  while (read < 8 && in >> fields[read]) ++read;
  if (read < 4) return std::nullopt;
  CpuTimes times;
  for (std::size_t i = 0; i < read; ++i) times.total += fields[i];
  times.idle = fields[3] + (read > 4 ? fields[4] : 0);
  return times;
}

std::optional<std::uint64_t> parse_meminfo_total(std::string_view text) {
  std::optional<std::uint64_t> total;
  each_line(text, [&](std::string_view line) {
    std::string_view key, value;
    if (!total && split_field(line, key, value) && key == "MemTotal") {
      if (const auto kib = leading_number(value)) total = *kib * 1024;
    }
  });
  return total;
}

std::optional<std::uint64_t> parse_process_ticks(std::string_view text) {
  const auto paren = text.rfind(')');
  if (paren == std::string_view::npos) return std::nullopt;
  // After the name come state (field 3) ... utime (14) and stime (15).
  std::istringstream in{std::string(text.substr(paren + 1))};
  std::string token;
  std::uint64_t utime = 0, stime = 0;
  for (int field = 3; field <= 13; ++field) {
    if (!(in >> token)) return std::nullopt;
  }
  if (!(in >> utime >> stime)) return std::nullopt;
  return utime + stime;
}

std::optional<std::uint64_t> parse_statm_resident(std::string_view text) {
  std::istringstream in{std::string(text)};
  std::uint64_t size = 0, resident = 0;
  if (!(in >> size >> resident)) return std::nullopt;
  return resident;
}

std::optional<std::string> read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream out;
  out << in.rdbuf();
  return std::move(out).str();
}

}  // namespace zelmor::platform::linux_proc
