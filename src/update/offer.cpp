/*
 * Builds the update requests' user-agent and their HTTP client from the settings.
 */
#include "update/offer.hpp"

namespace zelmor::update {

std::string user_agent() { return "zelmor-updater/" ZELMOR_UPDATER_VERSION; }

std::unique_ptr<platform::HttpClient> http_client_for(const UpdaterSettings& settings) {
  return platform::make_http_client({user_agent(), settings.test_ca_file, settings.stall_seconds});
}

}  // namespace zelmor::update
