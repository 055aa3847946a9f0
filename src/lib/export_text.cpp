#include "lib/export_text.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <span>

namespace zelmor {

const char* export_format_name(ExportFormat format) { return format == ExportFormat::Txt ? "Txt" : "Csv"; }

const char* export_file_label(ExportFormat format) { return format == ExportFormat::Txt ? "TXT" : "CSV"; }

namespace {

void append_two_digits(std::string& out, std::uint64_t value) {
  if (value < 10) out += '0';
  out += std::to_string(value);
}

// The two characters of each number a game can hold, "01" to "64".
constexpr auto kTwoDigits = [] {
  std::array<std::array<char, 2>, 65> digits{};
  for (std::size_t d = 0; d < digits.size(); ++d) {
    digits[d] = {static_cast<char>('0' + d / 10), static_cast<char>('0' + d % 10)};
  }
  return digits;
}();

// The game's numbers, two digits each, joined by `separator`, from `at`;
// returns where the text ends.
char* write_game(char* at, NumberMask game, char separator) {
  for (NumberMask rest = game; rest != 0; rest &= rest - 1) {
    if (rest != game) *at++ = separator;
    std::memcpy(at, kTwoDigits[static_cast<std::size_t>(std::countr_zero(rest) + 1)].data(), 2);
    at += 2;
  }
  return at;
}

// One line per game, each ended by `line_end`, then `tail`, appended in one
// pass: the size is counted first (three characters a number, less one
// separator), so the text grows once and is never copied; even one more
// character after it would copy all 69 MB of the 3,838,380 games of 40 6 6 6.
void append_game_lines(std::string& out, std::span<const NumberMask> games, char separator, std::string_view line_end,
                       std::string_view tail = {}) {
  std::size_t size = tail.size();
  for (NumberMask game : games) {
    const auto numbers = static_cast<std::size_t>(std::popcount(game));
    size += (numbers == 0 ? 0 : 3 * numbers - 1) + line_end.size();
  }
  const std::size_t start = out.size();
  out.resize(start + size);
  char* at = out.data() + start;
  for (NumberMask game : games) {
    at = write_game(at, game, separator);
    std::memcpy(at, line_end.data(), line_end.size());
    at += line_end.size();
  }
  if (!tail.empty()) std::memcpy(at, tail.data(), tail.size());
}

// The header line, then the games' lines; `count` is the number of games the
// TXT header states, which a preview of the first games does not hold all of.
void append_export_text(std::string& out, const ParamsDto& params, std::span<const NumberMask> games, std::size_t count,
                        ExportFormat format, std::string_view line_end, std::string_view tail = {}) {
  if (format == ExportFormat::Txt) {
    out += "; C(" + std::to_string(params.v) + ',' + std::to_string(params.k) + ',' + std::to_string(params.t) + ',' +
           std::to_string(params.m) + ") " + std::to_string(count) + " jogos";
  } else {
    for (std::uint32_t column = 1; column <= params.k; ++column) {
      if (column > 1) out += ';';
      out += 'd';
      out += std::to_string(column);
    }
  }
  out += line_end;
  append_game_lines(out, games, format == ExportFormat::Txt ? ' ' : ';', line_end, tail);
}

}  // namespace

std::string row_text(NumberMask game) {
  std::string out(64 * 3, '\0');
  out.resize(static_cast<std::size_t>(write_game(out.data(), game, ' ') - out.data()));
  return out;
}

std::string export_text_of(const ParamsDto& params, const Wheel& games, ExportFormat format) {
  std::string out;
  append_export_text(out, params, games, games.size(), format, "\n");
  return out;
}

std::string export_text_json(const ParamsDto& params, const Wheel& games, ExportFormat format) {
  // The text holds digits, letters, blanks, ";", ",", "(", ")" and line ends
  // only, so LF is the one character its JSON string escapes.
  std::string out = "\"";
  append_export_text(out, params, games, games.size(), format, "\\n", "\"");
  return out;
}

std::string export_preview_of(const ParamsDto& params, const Wheel& wheel, ExportFormat format, std::uint64_t lines) {
  if (lines == 0) return std::string();
  // The header is the first line, so only lines - 1 games are ever shown.
  const auto shown = static_cast<std::size_t>(std::min<std::uint64_t>(lines - 1, wheel.size()));
  std::string out;
  append_export_text(out, params, std::span<const NumberMask>(wheel).first(shown), wheel.size(), format, "\n");
  out.pop_back();
  return out;
}

std::string rows_text_of(const Wheel& games) {
  std::string out;
  append_game_lines(out, games, ' ', "\r\n");
  if (!out.empty()) out.resize(out.size() - 2);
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
