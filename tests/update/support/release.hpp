#pragma once
// What the update command tests share: one test's corner of the local HTTPS
// server (its manifest, packages and endpoint) with the app that talks to it.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "update/support/test_app.hpp"
#include "update/support/update_fixture.hpp"

namespace zelmor::testing {

using json = nlohmann::json;

inline const std::string kSpecPath = "/v1/update/{{target}}/{{arch}}/{{current_version}}";
inline const std::string kServedPath = "/v1/update/linux/x86_64/0.1.1";
inline const Bytes kPackage = text_bytes(std::string("\x7f"
                                                     "ELF") +
                                         std::string(5000, 'z'));

// One test's corner of the server: its manifest, packages and endpoint.
class Release {
 public:
  explicit Release(const std::string& name) : name_(name), app_(endpoint()) {}

  std::string endpoint() const { return update_server().origin() + "/" + name_ + kSpecPath; }
  TestApp& app() { return app_; }
  // The server's options for the manifest's answer (chunk=1, endless=1, ...).
  void manifest_query(const std::string& query) { app_.updater_config()["endpoints"] = {endpoint() + "?" + query}; }

  void manifest(const json& m) { manifest_text(m.dump()); }
  // A manifest of any text, JSON or not.
  void manifest_text(const std::string& text) { write_text(dir() / ("v1/update/linux/x86_64/0.1.1.json"), text); }
  void status(int code) { write_text(dir() / ("v1/update/linux/x86_64/0.1.1.status"), std::to_string(code)); }
  // Serves the package; returns its URL (with `query` for the server's pacing options).
  std::string package(const std::string& file, const Bytes& bytes, const std::string& query = "") {
    write_file(dir() / file, bytes);
    return update_server().origin() + "/" + name_ + "/" + file + (query.empty() ? "" : "?" + query);
  }
  // A manifest offering `version` of `bytes`, signed for `signed_version` by `key`.
  void offer(const std::string& version, const Bytes& bytes, const std::string& query = "",
             const MinisignKey& key = release_key(), const std::string& signed_version = "") {
    const std::string sig =
        key.sign(bytes, "timestamp:1\tversion:" + (signed_version.empty() ? version : signed_version));
    manifest({{"version", version}, {"url", package("pkg-" + version, bytes, query)}, {"signature", sig}});
  }

 private:
  std::filesystem::path dir() const { return update_server().root() / name_; }
  std::string name_;
  TestApp app_;
};

inline std::string name_of_test() { return ::testing::UnitTest::GetInstance()->current_test_info()->name(); }

inline Answer check(TestApp& app) { return app.call("update_check", {{"lang", "pt-BR"}}); }

}  // namespace zelmor::testing
