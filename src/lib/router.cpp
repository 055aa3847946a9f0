/*
 * Routes a page request to its command. The name is looked up in command_table(). An entry with a
 * body runs and answers on the calling thread. Otherwise the entry's task builds the work on the
 * calling thread, and that work is posted to the entry's pool, which answers later. An argument
 * error rejects the reply, BrokenInvariant passes through, and any other synchronous exception
 * becomes a broken invariant.
 */
#include "lib/router.hpp"

#include <exception>
#include <memory>
#include <utility>

#include "lib/args.hpp"
#include "lib/async_runtime.hpp"
#include "platform/utf8_text.hpp"
#include "service/broken_invariant.hpp"

namespace zelmor {
namespace {

const CommandEntry* find_command(std::string_view name) {
  // A linear scan over the whole table, where the first entry with the name wins.
  for (const CommandEntry& entry : command_table()) {
    if (entry.name == name) {
      return &entry;
    }
  }
  return nullptr;
}

void answer(platform::CommandReply& reply, Answer result) {
  if (result.ok) {
    reply.resolve(std::move(result.text));
  } else {
    reply.reject(std::move(result.text));
  }
}

}  // namespace

std::string command_not_found(std::string_view name) {
  return "Command " + platform::quoted_prefix(name) + " not found";
}

bool dispatch_command(AppState& state, platform::CommandRequest& request) {
  const CommandEntry* entry = find_command(request.name);
  if (entry == nullptr) {
    return false;
  }
  // The shared_ptr copy keeps the reply alive inside the posted closure after this call returns. A
  // null reply means nothing is answered.
  std::shared_ptr<platform::CommandReply> reply = request.reply;
  try {
    if (entry->body != nullptr) {
      Answer result = entry->body(state, request);
      if (reply) answer(*reply, std::move(result));
      return true;
    }
    // The task runs here, not on the pool, so an ArgError while it reads arguments rejects the
    // reply at once.
    std::function<Answer()> work = entry->task(state, request);
    async_runtime().post(entry->pool, [work = std::move(work), reply]() {
      Answer result;
      try {
        result = work();
      } catch (const std::exception& e) {
        // The task's failure: its text is the answer.
        result = Answer::error(e.what());
      } catch (...) {
        // Exceptions not derived from std::exception still answer, with a fixed text, so the reply
        // is never left open.
        result = Answer::error("task failed");
      }
      if (reply) answer(*reply, std::move(result));
    });
  } catch (const ArgError& e) {
    if (reply) reply->reject(e.what());
  } catch (const BrokenInvariant&) {
    throw;
  } catch (const std::exception& e) {
    // A synchronous body failed: the calling thread's failure.
    broken_invariant(std::string("command ") + request.name + " failed: " + e.what());
  }
  // True even when an argument error rejected the request, since the name matched a command.
  return true;
}

}  // namespace zelmor
