// The program with its updater pointed at a local test server, for window
// tests of the update path: the same start-up as build/zelmor, plus
//   --update-endpoint URL     the endpoint template,
//   --update-pubkey BASE64    the public key packages must be signed with,
//   --test-ca FILE            the test server's certificate authority (updater),
//   --update-stall-seconds N  how long a transfer may stall before it fails (30),
//   --update-max-package-bytes N  the largest package accepted,
//   --release-site ORIGIN     the site the page reads the version history from,
//   --release-site-cert FILE  that server's own certificate, which the web view
//                             then accepts for the site's host.
// Other arguments (--automation) go on to the shell as usual.
#include <string>

#include "lib/host/page_policy.hpp"
#include "lib/host/run.hpp"
#include "update/settings.hpp"

int main(int argc, char** argv) {
  zelmor::host::run([argc, argv](zelmor::host::AppContext& ctx) {
    nlohmann::json& updater = ctx.config.plugins["updater"];
    std::string site_cert;
    for (int i = 1; i + 1 < argc; ++i) {
      const std::string flag = argv[i];
      const std::string value = argv[i + 1];
      if (flag == "--update-endpoint") updater["endpoints"] = {value};
      if (flag == "--update-pubkey") updater["pubkey"] = value;
      if (flag == "--test-ca") updater[zelmor::update::kTestCaKey] = value;
      if (flag == "--update-stall-seconds") updater[zelmor::update::kTestStallKey] = std::stoull(value);
      if (flag == "--update-max-package-bytes") updater[zelmor::update::kMaxPackageKey] = std::stoull(value);
      if (flag == "--release-site") ctx.config.page_head = zelmor::host::page_head_for(value);
      if (flag == "--release-site-cert") site_cert = value;
    }
    const auto site = zelmor::host::release_site_origin(
        ctx.config.page_head.meta.empty() ? std::string() : ctx.config.page_head.meta.front().second);
    if (site && !site_cert.empty()) {
      std::string host = site->substr(std::string("https://").size());
      host = host.substr(0, host.find(':'));
      ctx.config.certificate_exceptions.push_back({host, site_cert});
    }
  });
}
