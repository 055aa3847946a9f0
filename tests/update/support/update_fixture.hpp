#pragma once
// What the update tests share: a temporary folder, minisign keys made with
// Debian's minisign, and the local HTTPS update server (tools/update-server)
// with its throw-away certificate authority.
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace zelmor::testing {

using Bytes = std::vector<std::uint8_t>;

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

void write_file(const std::filesystem::path& path, const Bytes& bytes);
void write_text(const std::filesystem::path& path, const std::string& text);
Bytes read_file(const std::filesystem::path& path);
Bytes text_bytes(const std::string& text);

// An unencrypted minisign key pair made at test time.
class MinisignKey {
 public:
  MinisignKey();
  // The public key as the updater setting holds it: Base64 of the .pub file.
  std::string setting() const { return setting_; }
  // Base64 of the .minisig text for `bytes`; prehashed (BLAKE2b-512) unless legacy.
  std::string sign(const Bytes& bytes, const std::string& trusted_comment, bool prehashed = true) const;

 private:
  TempDir dir_;
  std::string setting_;
};

// The release key of the tests and a key that signs nothing we trust.
const MinisignKey& release_key();
const MinisignKey& other_key();

// tools/update-server/serve.py over a folder, for the whole test binary.
class UpdateServer {
 public:
  UpdateServer();
  ~UpdateServer();
  UpdateServer(const UpdateServer&) = delete;
  UpdateServer& operator=(const UpdateServer&) = delete;

  const std::filesystem::path& root() const { return root_.path(); }
  const std::string& origin() const { return origin_; }  // https://127.0.0.1:PORT
  const std::string& ca_file() const { return ca_; }
  // The requests served so far, each {"path": ..., "headers": {...}}.
  std::vector<nlohmann::json> requests() const;

 private:
  TempDir root_;
  TempDir work_;
  pid_t pid_ = -1;
  int stdin_fd_ = -1;
  std::string origin_;
  std::string ca_;
};

UpdateServer& update_server();

// Runs a command line; throws when it fails.
void run(const std::string& command);
std::string base64(const std::string& text);
std::string unbase64(const std::string& text);

}  // namespace zelmor::testing
