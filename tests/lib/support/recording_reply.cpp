/*
 * Records a command's answers under one mutex: every resolve or reject is counted, but only the
 * first becomes the outcome and wakes waiters. invoke sends one request through the router and
 * returns unhandled at once, or blocks until the reply settles.
 */
#include "lib/support/recording_reply.hpp"

#include "lib/router.hpp"
#include "platform/json_duplicates.hpp"

namespace zelmor::testing {

void RecordingReply::settle(bool ok, std::string text) {
  {
    std::lock_guard lock(mutex_);
    ++answers_;
    if (!outcome_) outcome_ = Outcome{true, ok, std::move(text)};
  }
  ready_.notify_all();
}

Outcome RecordingReply::wait() {
  std::unique_lock lock(mutex_);
  ready_.wait(lock, [this] { return outcome_.has_value(); });
  return *outcome_;
}

int RecordingReply::answers() const {
  std::lock_guard lock(mutex_);
  return answers_;
}

Outcome invoke(AppState& state, const std::string& name, const std::string& args) {
  platform::CommandRequest request;
  request.name = name;
  request.args = parse_json_marking_duplicates(args);
  auto reply = std::make_shared<RecordingReply>();
  request.reply = reply;
  if (!dispatch_command(state, request)) {
    return Outcome{false, false, {}};
  }
  return reply->wait();
}

}  // namespace zelmor::testing
