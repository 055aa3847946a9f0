#pragma once
// The answer channel of one page request: a WebKit script-message reply that
// is answered exactly once, from any thread, always sent on the main thread.
#include <atomic>
#include <string>

#include <webkit2/webkit2.h>

#include "platform/command.hpp"

namespace zelmor::platform::gtk {

class GtkReply : public CommandReply {
 public:
  GtkReply(WebKitScriptMessageReply* reply, JSCContext* context);
  ~GtkReply() override;
  void resolve(std::string json_text) override;
  void reject(std::string message) override;

 private:
  struct Channel;  // the WebKit objects, handed to the main thread with the answer
  void send(bool ok, std::string text);

  Channel* channel_;
  std::atomic<bool> answered_{false};
};

}  // namespace zelmor::platform::gtk
