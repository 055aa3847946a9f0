// The release manifest: the input is the body of an update endpoint's answer.
// It is read as the check reads it, and a release it yields is turned into
// this build's offer and the page's record of it, as a check of version
// 0.1.1 would. Refusals are UpdateError; any other exception or a crash is a
// fault, and so is a refusal of a JSON text whose own text is not UTF-8. The
// JSON reader's syntax errors quote the bytes where it stopped, which may be
// no UTF-8 at all; those are made valid where replies leave the host.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "update/manifest.hpp"
#include "utf8_check.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const zelmor::update::UpdaterSettings settings = [] {
    zelmor::update::UpdaterSettings s;
    s.endpoint = "https://localhost/v1/update/{{target}}/{{arch}}/{{current_version}}";
    s.install_mode = "basicUi";
    s.current_version = "0.1.1";
    return s;
  }();
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  try {
    const auto release = zelmor::update::read_manifest(body);
    const auto offer = zelmor::update::offer_for(release, settings, {{"accept-language", "pt-BR"}}, "linux-x86_64");
    if (offer) zelmor::fuzz::require_utf8(zelmor::update::update_info_json(*offer));
  } catch (const zelmor::update::UpdateError& e) {
    if (nlohmann::json::accept(body)) zelmor::fuzz::require_utf8(e.what());
  }
  return 0;
}
