/*
 * Helpers for the update tests: temporary directories, file and base64 routines, minisign keys
 * made and used through the minisign command line, and a local HTTPS server run as a Python child.
 * Each MinisignKey makes its key pair in its own TempDir when constructed. release_key, other_key
 * and update_server are function-local statics, made once per process at first use. The server
 * prints its origin and CA file as one JSON line on stdout and logs requests as JSON lines that
 * requests() reads back.
 */
#include "update/support/update_fixture.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

extern char** environ;

namespace zelmor::testing {
namespace fs = std::filesystem;

TempDir::TempDir() {
  std::string tmpl = (fs::temp_directory_path() / "zelmor-test-XXXXXX").string();
  // mkdtemp fills in the XXXXXX inside tmpl's buffer, so tmpl then holds the path it created.
  if (mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl;
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code overload keeps a removal failure from throwing out of the destructor.
  fs::remove_all(path_, ec);
}

void write_file(const fs::path& path, const Bytes& bytes) {
  // Parent directories are made first, so callers can write nested paths directly.
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

void write_text(const fs::path& path, const std::string& text) { write_file(path, text_bytes(text)); }

Bytes read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened yields empty Bytes rather than an error.
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Bytes text_bytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

void run(const std::string& command) {
  // The output is discarded, and a non-zero status throws with the command text.
  if (std::system((command + " >/dev/null 2>&1").c_str()) != 0) throw std::runtime_error("failed: " + command);
}

std::string base64(const std::string& text) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  std::size_t i = 0;
  // Encodes whole three-byte groups first; for "abcd", "abc" becomes four characters and "d" is
  // left over.
  for (; i + 2 < text.size(); i += 3) {
    const auto n = (static_cast<unsigned char>(text[i]) << 16) | (static_cast<unsigned char>(text[i + 1]) << 8) |
                   static_cast<unsigned char>(text[i + 2]);
    for (int s : {18, 12, 6, 0}) out += kAlphabet[(n >> s) & 63];
  }
  // One leftover byte gets two '=' and two get one. For "d" (0x64), n = 0x640000 gives indices 25
  // and 0, so "ZA==".
  if (i < text.size()) {
    unsigned n = static_cast<unsigned char>(text[i]) << 16;
    if (i + 1 < text.size()) n |= static_cast<unsigned char>(text[i + 1]) << 8;
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    out += i + 1 < text.size() ? kAlphabet[(n >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

std::string unbase64(const std::string& text) {
  static const std::string kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  unsigned buf = 0;
  int bits = 0;
  for (char c : text) {
    // Decoding stops at the first padding character.
    if (c == '=') break;
    // Each character adds 6 bits. Once 8 or more are held, the top full byte is emitted and older
    // bits are ignored by the mask.
    buf = (buf << 6) | static_cast<unsigned>(kAlphabet.find(c));
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((buf >> bits) & 0xFF);
    }
  }
  return out;
}

MinisignKey::MinisignKey() {
  const fs::path dir = dir_.path();
  // -W makes a secret key with no password, so later signing needs no prompt.
  run("minisign -G -W -p '" + (dir / "key.pub").string() + "' -s '" + (dir / "key.sec").string() + "'");
  const Bytes pub = read_file(dir / "key.pub");
  // The setting is the whole public key file in base64, comment line included, as the updater's
  // pubkey setting takes it.
  setting_ = base64(std::string(pub.begin(), pub.end()));
}

std::string MinisignKey::sign(const Bytes& bytes, const std::string& trusted_comment, bool prehashed) const {
  // The counter gives every signed copy its own file, so signatures from either key never
  // overwrite one another.
  static int counter = 0;
  const fs::path file = dir_.path() / ("signed-" + std::to_string(++counter));
  write_file(file, bytes);
  run(std::string("minisign -S ") + (prehashed ? "" : "-l ") + "-s '" + (dir_.path() / "key.sec").string() + "' -m '" +
      file.string() + "' -x '" + file.string() + ".minisig' -t '" + trusted_comment + "'");
  const Bytes sig = read_file(file.string() + ".minisig");
  return base64(std::string(sig.begin(), sig.end()));
}

const MinisignKey& release_key() {
  static const MinisignKey key;
  return key;
}

const MinisignKey& other_key() {
  static const MinisignKey key;
  return key;
}

UpdateServer::UpdateServer() {
  int in[2];
  int out[2];
  // O_CLOEXEC keeps the pipe ends out of the child. The dup2 onto stdin and stdout gives the child
  // new descriptors without that flag.
  if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  const std::string script = std::string(ZELMOR_SOURCE_DIR) + "/tools/update-server/serve.py";
  const std::string folder = root_.path().string();
  const std::string log = (work_.path() / "requests.log").string();
  const std::string workdir = (work_.path() / "tls").string();
  // With --exit-on-eof the server runs until its stdin closes, so holding in[1] open keeps it
  // alive.
  std::vector<std::string> args = {"python3", script,  folder, "--exit-on-eof", "--lifetime",
                                   "900",     "--log", log,    "--workdir",     workdir};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const int rc = posix_spawnp(&pid_, "python3", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(in[0]);
  ::close(out[1]);
  if (rc != 0) throw std::runtime_error("cannot start the update server");
  stdin_fd_ = in[1];
  std::string line;
  char c;
  while (::read(out[0], &c, 1) == 1 && c != '\n') line += c;
  ::close(out[0]);
  // parse throws when the line is not JSON, for instance when the server exited before writing it.
  const auto info = nlohmann::json::parse(line);
  origin_ = info.at("origin").get<std::string>();
  ca_ = info.at("ca").get<std::string>();
}

UpdateServer::~UpdateServer() {
  // stdin is closed first so the server can end on EOF. SIGTERM follows, and waitpid reaps the
  // child.
  if (stdin_fd_ >= 0) ::close(stdin_fd_);
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
}

std::vector<nlohmann::json> UpdateServer::requests() const {
  std::vector<nlohmann::json> all;
  std::ifstream in(work_.path() / "requests.log");
  std::string line;
  while (std::getline(in, line)) {
    // Blank lines are skipped; every other line must be JSON, or parse throws.
    if (!line.empty()) all.push_back(nlohmann::json::parse(line));
  }
  return all;
}

UpdateServer& update_server() {
  // Started at first use and kept for the rest of the process, so all tests share one server.
  static UpdateServer server;
  return server;
}

}  // namespace zelmor::testing
