// The program with its updater pointed at a local test server, for window
// tests of the update path: the same start-up as build/zelmor, plus
//   --update-endpoint URL   the endpoint template,
//   --update-pubkey BASE64  the public key packages must be signed with,
//   --test-ca FILE          the test server's certificate authority.
// Other arguments (--automation) go on to the shell as usual.
#include <string>

#include "lib/host/run.hpp"
#include "update/settings.hpp"

int main(int argc, char** argv) {
  zelmor::host::run([argc, argv](zelmor::host::AppContext& ctx) {
    nlohmann::json& updater = ctx.config.plugins["updater"];
    for (int i = 1; i + 1 < argc; ++i) {
      const std::string flag = argv[i];
      const std::string value = argv[i + 1];
      if (flag == "--update-endpoint") updater["endpoints"] = {value};
      if (flag == "--update-pubkey") updater["pubkey"] = value;
      if (flag == "--test-ca") updater[zelmor::update::kTestCaKey] = value;
    }
  });
}
