#include "lib/export_text.hpp"

#include <bit>

namespace zelmor {

const char* export_format_name(ExportFormat format) {
  return format == ExportFormat::Txt ? "Txt" : "Csv";
}

const char* export_file_label(ExportFormat format) {
  return format == ExportFormat::Txt ? "TXT" : "CSV";
}

namespace {

void append_two_digits(std::string& out, std::uint64_t value) {
  if (value < 10) out += '0';
  out += std::to_string(value);
}

// The game's numbers, two digits each, joined by `separator`.
void append_game(std::string& out, NumberMask game, char separator) {
  bool first = true;
  for (NumberMask rest = game; rest != 0; rest &= rest - 1) {
    if (!first) out += separator;
    first = false;
    append_two_digits(out, static_cast<std::uint64_t>(std::countr_zero(rest) + 1));
  }
}

}  // namespace

std::string row_text(NumberMask game) {
  std::string out;
  append_game(out, game, ' ');
  return out;
}

std::string export_text_of(const ParamsDto& params, const Wheel& games, ExportFormat format) {
  std::string out;
  // A game line is at most 64 numbers of three characters.
  out.reserve(32 + games.size() * (3 * static_cast<std::size_t>(params.k) + 1));
  if (format == ExportFormat::Txt) {
    out += "; C(" + std::to_string(params.v) + ',' + std::to_string(params.k) + ',' +
           std::to_string(params.t) + ',' + std::to_string(params.m) + ") " +
           std::to_string(games.size()) + " jogos\n";
  } else {
    for (std::uint32_t column = 1; column <= params.k; ++column) {
      if (column > 1) out += ';';
      out += 'd';
      out += std::to_string(column);
    }
    out += '\n';
  }
  const char separator = format == ExportFormat::Txt ? ' ' : ';';
  for (NumberMask game : games) {
    append_game(out, game, separator);
    out += '\n';
  }
  return out;
}

std::string rows_text_of(const Wheel& games) {
  std::string out;
  for (std::size_t i = 0; i < games.size(); ++i) {
    if (i > 0) out += "\r\n";
    append_game(out, games[i], ' ');
  }
  return out;
}

std::string default_export_name(const ParamsDto& params, ExportFormat format) {
  std::string out = "V";
  append_two_digits(out, params.v);
  append_two_digits(out, params.k);
  append_two_digits(out, params.t);
  append_two_digits(out, params.m);
  out += "A.";
  out += export_file_label(format);
  return out;
}

std::string first_lines(std::string_view text, std::uint64_t lines) {
  std::string out;
  std::uint64_t taken = 0;
  std::size_t start = 0;
  while (taken < lines && start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    if (taken > 0) out += '\n';
    out.append(text.substr(start, end - start));
    ++taken;
    start = end + 1;
  }
  return out;
}

Wheel select_rows(const Wheel& wheel, const std::vector<std::uint64_t>& indices) {
  Wheel chosen;
  for (std::uint64_t index : indices) {
    if (index >= 1 && index <= wheel.size()) chosen.push_back(wheel[index - 1]);
  }
  return chosen;
}

std::string io_error_text(std::string_view text) {
  constexpr std::string_view marker = " (os error ";
  const std::size_t at = text.rfind(marker);
  if (at == std::string_view::npos) return std::string(text);
  std::string_view message = text.substr(0, at);
  while (!message.empty() && message.back() == '.') message.remove_suffix(1);
  std::string_view code = text.substr(at + marker.size());
  while (!code.empty() && code.back() == ')') code.remove_suffix(1);
  std::string out(message);
  out += " (erro ";
  out += code;
  out += ')';
  return out;
}

}  // namespace zelmor
