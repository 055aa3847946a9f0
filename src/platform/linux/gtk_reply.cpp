#include "platform/linux/gtk_reply.hpp"

#include "platform/linux/main_thread.hpp"
#include "platform/utf8_text.hpp"

namespace zelmor::platform::gtk {

struct GtkReply::Channel {
  WebKitScriptMessageReply* reply;  // referenced until the answer is sent
  JSCContext* context;              // the context of the message, where the answer value is made

  void answer(bool ok, const std::string& text) {
    if (ok) {
      // The JSON text itself, which the page parses: a value made here would
      // reach the page with its object keys in no fixed order.
      JSCValue* value = jsc_value_new_string(context, text.c_str());
      webkit_script_message_reply_return_value(reply, value);
      g_object_unref(value);
    } else {
      webkit_script_message_reply_return_error_message(reply, text.c_str());
    }
    webkit_script_message_reply_unref(reply);
    g_object_unref(context);
    delete this;
  }
};

GtkReply::GtkReply(WebKitScriptMessageReply* reply, JSCContext* context)
    : channel_(new Channel{webkit_script_message_reply_ref(reply), JSC_CONTEXT(g_object_ref(context))}) {}

GtkReply::~GtkReply() {
  // A request dropped unanswered still settles the page's promise.
  send(false, "the command ended without an answer");
}

void GtkReply::resolve(std::string json_text) { send(true, std::move(json_text)); }

void GtkReply::reject(std::string message) { send(false, std::move(message)); }

void GtkReply::send(bool ok, std::string text) {
  if (answered_.exchange(true)) return;
  // Every error leaves the host here. An error text may quote bytes from
  // outside (a reader's message around a bad byte, a cut signature); WebKit
  // would turn one that is not UTF-8 into an answer of `undefined`.
  if (!ok) text = valid_utf8(text);
  Channel* channel = channel_;
  if (on_main_thread()) {
    channel->answer(ok, text);
  } else {
    post_to_main([channel, ok, text = std::move(text)] { channel->answer(ok, text); });
  }
}

}  // namespace zelmor::platform::gtk
