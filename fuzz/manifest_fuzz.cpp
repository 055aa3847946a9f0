// The release manifest: the input is the body of an update endpoint's answer.
// It is read as the check reads it, and a release it yields is turned into
// this build's offer and the page's record of it, as a check of version
// 0.1.1 would. Refusals are UpdateError with a UTF-8 text; any other
// exception or a crash is a fault.
#include <cstddef>
#include <cstdint>
#include <string_view>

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
  try {
    const auto release = zelmor::update::read_manifest(std::string_view(reinterpret_cast<const char*>(data), size));
    const auto offer = zelmor::update::offer_for(release, settings, {{"accept-language", "pt-BR"}}, "linux-x86_64");
    if (offer) zelmor::fuzz::require_utf8(zelmor::update::update_info_json(*offer));
  } catch (const zelmor::update::UpdateError& e) {
    zelmor::fuzz::require_utf8(e.what());
  }
  return 0;
}
