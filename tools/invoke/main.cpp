// zelmor-invoke: drives the real command router from JSON lines on standard
// input, for tests. One application state lives for the whole session.
//   {"cmd": NAME, "args": OBJECT}  ->  {"ok": RESULT} or {"err": "TEXT"}
//   {"sleep_ms": N}                ->  waits N ms, prints nothing
// Answers come in request order; an asynchronous command is awaited before
// the next line is read. A line that is not JSON, or longer than 1 MiB,
// prints {"err": ...}.
// Events a command sends to the page come before its answer, one a line:
//   {"event": NAME, "payload": VALUE}
// The update commands use the build's updater settings; for tests
//   --update-endpoint URL   replaces the endpoint template,
//   --update-pubkey BASE64  the public key,
//   --test-ca FILE          trusts the certificate authority of a local test server.
#include <iostream>

#include "lib/app_state.hpp"
#include "session.hpp"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  zelmor::AppState state;
  zelmor::invoke::run_session(std::cin, std::cout, state, zelmor::invoke::tool_config(argc, argv));
  return 0;
}
