// zelmor-engine run V K T M --seed S [options]: one whole engine run on its
// own thread, then the final progress as one JSON line and the wheel, one
// game per line.
#include <atomic>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "engine/combinatorics.hpp"
#include "engine/cpu_paths.hpp"
#include "engine/preview.hpp"
#include "engine/progress.hpp"
#include "engine/run_engine.hpp"
#include "verbs.hpp"

namespace zelmor::tool {

namespace {

constexpr std::string_view kUsage =
    "usage: zelmor-engine run V K T M --seed S [--effort 40] [--iterations 20000000] [--temperature 1.0] "
    "[--cooling 0.9999995] [--time-limit SECS] [--no-anneal] [--initial FILE] [--stop-in PHASE [--stop-delay MS]] "
    "[--portable-paths]";

int bad(const std::string& why) {
  std::cerr << "zelmor-engine run: " << why << "\n" << kUsage << "\n";
  return kBadArguments;
}

std::optional<std::uint64_t> parse_u64(std::string_view text) {
  if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// A finite, non-negative decimal number.
std::optional<double> parse_real(std::string_view text) {
  if (text.empty() || text.front() == '-' || text.front() == '+') return std::nullopt;
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// A game of 64 numbers and generous blanks fits; a longer line is no game.
constexpr std::size_t kMaxLine = 1024;
// What an error quotes of a word.
constexpr std::size_t kMaxQuoted = 20;

// The next line, without its end, of at most kMaxLine characters; false at the
// end of the input. A longer line sets `too_long` and is not read further.
bool read_line(std::istream& in, std::string& line, bool& too_long) {
  line.clear();
  too_long = false;
  int c = in.get();
  if (c == std::char_traits<char>::eof()) return false;
  for (; c != std::char_traits<char>::eof() && c != '\n'; c = in.get()) {
    if (line.size() == kMaxLine) {
      too_long = true;
      return true;
    }
    line += static_cast<char>(c);
  }
  return true;
}

std::string quoted(const std::string& word) {
  if (word.size() <= kMaxQuoted) return "\"" + word + "\"";
  return "\"" + word.substr(0, kMaxQuoted) + "...\"";
}

// One game per line, numbers separated by blanks; blank lines are skipped.
std::optional<Wheel> read_games(const std::string& path, const ParamsDto& p, std::string& why) {
  std::ifstream in(path);
  if (!in) {
    why = "cannot read \"" + path + "\"";
    return std::nullopt;
  }
  Wheel games;
  std::string line;
  bool too_long = false;
  for (std::size_t number = 1; read_line(in, line, too_long); ++number) {
    if (too_long) {
      why = path + " line " + std::to_string(number) + ": longer than " + std::to_string(kMaxLine) + " characters";
      return std::nullopt;
    }
    std::istringstream words(line);
    std::string word;
    NumberMask game = 0;
    unsigned count = 0;
    while (words >> word) {
      const auto d = parse_u32(word);
      if (!d || *d < 1 || *d > p.v || (game >> (*d - 1) & 1) != 0) {
        why = path + " line " + std::to_string(number) + ": " + quoted(word) + " is not a new number of 1.." +
              std::to_string(p.v);
        return std::nullopt;
      }
      game |= NumberMask{1} << (*d - 1);
      ++count;
    }
    if (count == 0) continue;
    if (count != p.k) {
      why = path + " line " + std::to_string(number) + ": a game needs " + std::to_string(p.k) + " numbers, got " +
            std::to_string(count);
      return std::nullopt;
    }
    games.push_back(game);
  }
  if (games.empty()) {
    why = "\"" + path + "\" holds no games";
    return std::nullopt;
  }
  return games;
}

// `stop_ms`: how long the run took to end after the stop, when one was asked for.
void print_result(const Progress& p, std::optional<double> stop_ms) {
  std::cout << "{\"phase\":" << static_cast<unsigned>(p.phase) << ",\"complete\":" << static_cast<unsigned>(p.complete)
            << ",\"total\":" << p.total << ",\"best_total\":" << p.best_total << ",\"max_total\":" << p.max_total
            << ",\"moves\":" << p.moves << ",\"moved\":" << p.moved << ",\"deleted\":" << p.deleted
            << ",\"uncovered\":" << p.uncovered;
  if (p.out_of_memory) std::cout << ",\"out_of_memory\":true";
  if (stop_ms) std::cout << ",\"stop_ms\":" << static_cast<std::uint64_t>(*stop_ms);
  std::cout << "}\n";
  std::string row;
  for (const NumberMask game : p.best) {
    row.clear();
    for (unsigned d = 1; d <= 64; ++d) {
      if ((game >> (d - 1) & 1) == 0) continue;
      if (!row.empty()) row += ' ';
      row += static_cast<char>('0' + d / 10);
      row += static_cast<char>('0' + d % 10);
    }
    std::cout << row << "\n";
  }
}

// Sets the stop `delay_ms` after the run is first seen in `phase` (at once
// for the initial phase) and gives the milliseconds from the stop to the
// end of the run; nothing when the run ended before.
std::optional<double> stop_when_in(SharedProgress& shared, Phase phase, std::uint64_t delay_ms,
                                   const std::atomic<bool>& ended) {
  using Clock = std::chrono::steady_clock;
  auto seen = phase == Phase::Initial ? std::optional<Clock::time_point>(Clock::now()) : std::nullopt;
  for (;;) {
    if (ended) return std::nullopt;
    if (!seen && shared.copy().phase == phase) seen = Clock::now();
    if (seen && Clock::now() - *seen >= std::chrono::milliseconds(delay_ms)) break;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  const Clock::time_point stopped = Clock::now();
  shared.cancel = true;
  while (!ended) std::this_thread::sleep_for(std::chrono::microseconds(200));
  return std::chrono::duration<double, std::milli>(Clock::now() - stopped).count();
}

}  // namespace

int run_verb(Args args) {
  if (args.size() < 4) return bad("expected V K T M and --seed S");
  const auto params = parse_params("run", args.subspan(0, 4));
  if (!params) return kBadArguments;
  if (const auto error = check_params(*params)) return bad(*error);

  RunRequest request;
  request.params = *params;
  bool seeded = false;
  std::optional<std::string> initial;
  std::optional<unsigned> stop_in;
  std::uint64_t stop_delay_ms = 0;
  for (std::size_t i = 4; i < args.size(); ++i) {
    const std::string_view option = args[i];
    if (option == "--no-anneal") {
      request.anneal = false;
      continue;
    }
    if (option == "--portable-paths") {
      // The processor paths make the same decisions: this checks it.
      force_portable_paths(true);
      continue;
    }
    if (i + 1 >= args.size()) return bad("option " + std::string(option) + " needs a value");
    const std::string_view value = args[++i];
    const auto whole = parse_u64(value);
    const auto real = parse_real(value);
    if (option == "--seed" && whole) {
      request.seed = *whole;
      seeded = true;
    } else if (option == "--effort" && whole) {
      request.effort = *whole;
    } else if (option == "--iterations" && whole) {
      request.iterations = *whole;
    } else if (option == "--temperature" && real) {
      request.start_temperature = *real;
    } else if (option == "--cooling" && real) {
      request.cooling = *real;
    } else if (option == "--time-limit" && real && *real < 1e9) {
      request.time_limit = std::chrono::duration_cast<Duration>(std::chrono::duration<double>(*real));
    } else if (option == "--stop-in" && whole && *whole <= static_cast<unsigned>(Phase::Validating)) {
      stop_in = static_cast<unsigned>(*whole);
    } else if (option == "--stop-delay" && whole) {
      stop_delay_ms = *whole;
    } else if (option == "--initial") {
      initial = std::string(value);
    } else if (option == "--seed" || option == "--effort" || option == "--iterations" || option == "--temperature" ||
               option == "--cooling" || option == "--time-limit" || option == "--stop-in" || option == "--stop-delay") {
      return bad("bad value \"" + std::string(value) + "\" for " + std::string(option));
    } else {
      return bad("unknown option " + std::string(option));
    }
  }
  if (!seeded) return bad("--seed S is required");
  if (initial) {
    std::string why;
    request.initial_games = read_games(*initial, *params, why);
    if (!request.initial_games) return bad(why);
  }

  auto shared = std::make_shared<SharedProgress>();
  request.shared = shared;
  std::atomic<bool> ended{false};
  std::thread engine([request = std::move(request), &ended]() mutable {
    run_engine(std::move(request));
    ended = true;
  });
  std::optional<double> stop_ms;
  if (stop_in) stop_ms = stop_when_in(*shared, static_cast<Phase>(*stop_in), stop_delay_ms, ended);
  engine.join();
  print_result(shared->copy(), stop_ms);
  return 0;
}

}  // namespace zelmor::tool
