#include "session.hpp"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "lib/app_version.hpp"
#include "lib/host/app_context.hpp"
#include "lib/host/build_settings.hpp"
#include "lib/router.hpp"
#include "platform/command.hpp"
#include "platform/fatal.hpp"
#include "platform/json_duplicates.hpp"
#include "platform/shell.hpp"
#include "platform/utf8_text.hpp"
#include "update/pending.hpp"
#include "update/settings.hpp"

namespace zelmor::invoke {
namespace {

using nlohmann::json;

// A reader's message quotes the bytes around a syntax error, which may cut a
// UTF-8 sequence or be no UTF-8 at all: such bytes are written as U+FFFD.
std::string error_line(const std::string& message) {
  return "{\"err\":" + json(message).dump(-1, ' ', false, json::error_handler_t::replace) + "}";
}

// The reader's syntax errors quote what it last read, which may be most of
// a line of a megabyte; only its start is kept.
std::string short_parse_error(const std::string& message) {
  static constexpr std::string_view kQuote = "; last read: '";
  const std::size_t quote = message.find(kQuote);
  if (quote == std::string::npos) return message;
  const std::size_t from = quote + kQuote.size();
  std::size_t to = message.rfind("'; expected ");
  if (to == std::string::npos || to < from) to = message.rfind('\'');
  if (to == std::string::npos || to < from) return message;
  return message.substr(0, from) + zelmor::platform::quoted_prefix(std::string_view(message).substr(from, to - from)) +
         message.substr(to);
}

// Holds the one answer of a request until the runner prints it.
class WaitingReply final : public platform::CommandReply {
 public:
  void resolve(std::string json_text) override { settle("{\"ok\":" + json_text + "}"); }
  void reject(std::string message) override { settle(error_line(message)); }

  std::string wait() {
    std::unique_lock lock(mutex_);
    ready_.wait(lock, [this] { return line_.has_value(); });
    return *line_;
  }

 private:
  void settle(std::string line) {
    {
      std::lock_guard lock(mutex_);
      if (line_) return;  // answered once
      line_ = std::move(line);
    }
    ready_.notify_all();
  }

  std::mutex mutex_;
  std::condition_variable ready_;
  std::optional<std::string> line_;
};

// Answers and events may come from a runtime thread while the session waits.
class LineWriter {
 public:
  explicit LineWriter(std::ostream& out) : out_(out) {}
  void print(const std::string& line) {
    std::lock_guard lock(mutex_);
    out_ << line << '\n' << std::flush;
  }
  void flush() {
    std::lock_guard lock(mutex_);
    out_ << std::flush;
  }

 private:
  std::mutex mutex_;
  std::ostream& out_;
};

// The runner's stand-in for the shell: no windows, events printed as lines,
// the managed pending-update state and the updater settings.
class ToolApp final : public platform::AppHandle {
 public:
  ToolApp(platform::AppConfig config, LineWriter& writer) : config_(std::move(config)), writer_(writer) {
    states_.manage(std::make_shared<update::Pending>());
  }
  std::shared_ptr<platform::Window> get_window(std::string_view) override { return nullptr; }
  void run_on_main(std::function<void()> f) override { f(); }
  void exit(int code) override { platform::exit_process(code); }
  void pre_exit_cleanup() override { writer_.flush(); }
  void undo_pre_exit_cleanup() override {}
  void emit(const std::string& event, const std::string& payload_json) override {
    writer_.print("{\"event\":" + json(event).dump() + ",\"payload\":" + payload_json + "}");
  }
  const platform::AppConfig& config() const override { return config_; }
  const platform::ManagedStates& states() const override { return states_; }
  platform::Plugin* plugin(std::string_view) override { return nullptr; }

 private:
  platform::AppConfig config_;
  LineWriter& writer_;
  platform::ManagedStates states_;
};

std::string run_line(AppState& state, ToolApp& app, const json& line, const SessionRules& rules) {
  if (!line.is_object()) {
    return error_line("expected an object with \"cmd\" or \"sleep_ms\"");
  }
  if (auto sleep = line.find("sleep_ms"); sleep != line.end()) {
    if (!sleep->is_number_unsigned()) {
      return error_line("sleep_ms must be a non-negative integer");
    }
    if (rules.sleeps) std::this_thread::sleep_for(std::chrono::milliseconds(sleep->get<std::uint64_t>()));
    return {};
  }
  auto cmd = line.find("cmd");
  if (cmd == line.end() || !cmd->is_string()) {
    return error_line("expected an object with \"cmd\" or \"sleep_ms\"");
  }
  platform::CommandRequest request;
  request.name = cmd->get<std::string>();
  if (rules.refuse && rules.refuse(request.name)) {
    return error_line("command " + request.name + " refused in this session");
  }
  if (auto args = line.find("args"); args != line.end()) {
    request.args = *args;
  }
  auto reply = std::make_shared<WaitingReply>();
  request.reply = reply;
  request.app = &app;
  if (!dispatch_command(state, request)) {
    return error_line(command_not_found(request.name));
  }
  return reply->wait();
}

// No request comes near this; a longer line is refused, not held in memory.
constexpr std::size_t kMaxLine = std::size_t{1} << 20;

// The next line without its end; false at the end of the input. A line
// longer than kMaxLine sets `too_long` and is skipped to its end.
bool read_line(std::istream& in, std::string& line, bool& too_long) {
  line.clear();
  too_long = false;
  std::streambuf& buffer = *in.rdbuf();
  for (;;) {
    const int c = buffer.sbumpc();
    if (c == std::char_traits<char>::eof()) return !line.empty() || too_long;
    if (c == '\n') return true;
    if (too_long) continue;
    if (line.size() == kMaxLine) {
      too_long = true;
      line.clear();
      continue;
    }
    line += static_cast<char>(c);
  }
}

}  // namespace

platform::AppConfig tool_config(int argc, char** argv) {
  platform::AppConfig c;
  c.product_name = "Zelmor";
  c.version = kAppVersion;
  std::string endpoint = std::string(host::kUpdateServer) + host::kUpdatePath;
  std::string pubkey = host::kUpdatePublicKey;
  std::string ca;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    if (flag == "--update-endpoint")
      endpoint = argv[i + 1];
    else if (flag == "--update-pubkey")
      pubkey = argv[i + 1];
    else if (flag == "--test-ca")
      ca = argv[i + 1];
  }
  c.plugins["updater"] = {
      {"endpoints", {endpoint}},
      {"pubkey", pubkey},
      {"windows", {{"installMode", "basicUi"}, {"installerArgs", {"/VERYSILENT", "/SUPPRESSMSGBOXES", "/NORESTART"}}}},
  };
  if (!ca.empty()) c.plugins["updater"][update::kTestCaKey] = ca;
  return c;
}

void run_session(std::istream& in, std::ostream& out, AppState& state, platform::AppConfig config,
                 const SessionRules& rules) {
  LineWriter writer(out);
  ToolApp app(std::move(config), writer);
  std::string text;
  bool too_long = false;
  while (read_line(in, text, too_long)) {
    if (too_long) {
      writer.print(error_line("line longer than " + std::to_string(kMaxLine) + " bytes"));
      continue;
    }
    if (text.find_first_not_of(" \t\r") == std::string::npos) {
      continue;
    }
    std::string answer;
    try {
      // Read as the host reads a request, so a key given twice reaches the
      // record readers and can be refused there.
      answer = run_line(state, app, parse_json_marking_duplicates(text), rules);
    } catch (const json::exception& e) {
      // Not only syntax errors: a number beyond the double range is refused
      // with out_of_range, and that line is not JSON the runner can use either;
      // nor is one nested deeper than a request may be.
      answer = error_line(short_parse_error(e.what()));
    }
    if (!answer.empty()) {
      writer.print(answer);
    }
  }
}

}  // namespace zelmor::invoke
