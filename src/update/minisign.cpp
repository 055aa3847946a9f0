/*
 * Verifies a downloaded package against a minisign signature before it may be installed. The
 * public key and the signature each arrive as Base64 of minisign's text files; both are decoded
 * and split into lines, and their binary lines are checked for length and algorithm tag.
 * verify_package then checks, in order, that the key IDs match, that the signature holds over the
 * package (or over its BLAKE2b hash when prehashed), that the global signature holds over the
 * signature plus the trusted comment, and finally that any version named in the trusted comment
 * equals the announced one. Every failure comes back as a message rather than an exception.
 */
#include "update/minisign.hpp"

#include <sodium.h>

#include <array>
#include <cstring>
#include <vector>

#include "platform/utf8_text.hpp"
#include "update/semver.hpp"

namespace zelmor::update {
namespace {

constexpr std::size_t kKeyIdBytes = 8;
// Two algorithm bytes, the 8-byte key ID and the 32-byte Ed25519 key.
constexpr std::size_t kPublicKeyBytes = 2 + kKeyIdBytes + crypto_sign_PUBLICKEYBYTES;  // 42
// Two algorithm bytes, the 8-byte key ID and the 64-byte Ed25519 signature.
constexpr std::size_t kSignatureBytes = 2 + kKeyIdBytes + crypto_sign_BYTES;           // 74
constexpr std::string_view kTrustedPrefix = "trusted comment: ";
constexpr std::string_view kUntrustedPrefix = "untrusted comment: ";

// Thrown by the readers below and caught only in verify_package, which returns its text as the
// refusal reason.
struct Failure {
  std::string text;
};

std::vector<std::uint8_t> base64(std::string_view text) {
  // Room for every 4 characters as 3 bytes plus slack; for instance, 8 characters allow 9 bytes.
  // The result is cut to the decoded length.
  std::vector<std::uint8_t> out(text.size() / 4 * 3 + 3);
  std::size_t len = 0;
  const char* end = nullptr;
  // The end check makes trailing characters that are not Base64 a failure rather than quietly
  // ignoring them.
  if (sodium_base642bin(out.data(), out.size(), text.data(), text.size(), nullptr, &len, &end,
                        sodium_base64_VARIANT_ORIGINAL) != 0 ||
      end != text.data() + text.size()) {
    // The text is cut to 80 characters on a UTF-8 boundary, so a long or binary setting does not
    // flood the message.
    throw Failure{"Invalid Base64 text: " + std::string(platform::cut_utf8(text, 80))};
  }
  out.resize(len);
  return out;
}

// Only a CR goes: a trusted comment is signed as written, trailing blanks included.
std::string_view trim_line_end(std::string_view line) {
  if (line.ends_with('\r')) line.remove_suffix(1);
  return line;
}

// The lines of a minisign text file; a final line end is optional.
std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const auto nl = text.find('\n', start);
    lines.push_back(
        trim_line_end(text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start)));
    // A final line without a newline is still kept, and text ending in a newline adds no empty
    // line after it.
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  return lines;
}

struct PublicKey {
  std::array<std::uint8_t, kKeyIdBytes> id{};
  std::array<std::uint8_t, crypto_sign_PUBLICKEYBYTES> key{};
};

PublicKey read_public_key(std::string_view setting) {
  const auto decoded = base64(setting);
  const std::string text(decoded.begin(), decoded.end());
  const auto lines = lines_of(text);
  if (lines.size() < 2) throw Failure{kInvalidEncoding};
  const auto raw = base64(lines[1]);
  // Only the "Ed" tag is accepted for a key, and the length must be exactly 42 bytes.
  if (raw.size() != kPublicKeyBytes || raw[0] != 'E' || raw[1] != 'd') throw Failure{kInvalidEncoding};
  PublicKey pk;
  std::memcpy(pk.id.data(), raw.data() + 2, kKeyIdBytes);
  std::memcpy(pk.key.data(), raw.data() + 2 + kKeyIdBytes, pk.key.size());
  return pk;
}

struct Signature {
  bool prehashed = false;
  std::array<std::uint8_t, kKeyIdBytes> key_id{};
  std::array<std::uint8_t, crypto_sign_BYTES> sig{};
  std::string trusted_comment;
  std::array<std::uint8_t, crypto_sign_BYTES> global{};
};

Signature read_signature(std::string_view setting) {
  std::vector<std::uint8_t> decoded;
  try {
    decoded = base64(setting);
  } catch (const Failure& f) {
    throw Failure{f.text};
  }
  const std::string text(decoded.begin(), decoded.end());
  // The decoded file must be UTF-8 text because the trusted comment taken from it is kept as a
  // string and matched by prefix.
  if (!platform::is_utf8(text)) {
    throw Failure{"failed to decode base64 signature `" + std::string(setting) +
                  "`: the signature must be the Base64 text of the contents of the .sig file as a string"};
  }
  const auto lines = lines_of(text);
  // Expected layout: untrusted comment, signature, trusted comment, global signature.
  if (lines.size() < 4 || !lines[0].starts_with(kUntrustedPrefix) || !lines[2].starts_with(kTrustedPrefix)) {
    throw Failure{kInvalidEncoding};
  }
  const auto raw = base64(lines[1]);
  if (raw.size() != kSignatureBytes) throw Failure{kInvalidEncoding};
  Signature s;
  // "Ed" marks a signature over the raw package and "ED" a signature over its hash; any other tag
  // is refused.
  if (raw[0] == 'E' && raw[1] == 'd') {
    s.prehashed = false;
  } else if (raw[0] == 'E' && raw[1] == 'D') {
    s.prehashed = true;
  } else {
    throw Failure{kUnexpectedAlgorithm};
  }
  std::memcpy(s.key_id.data(), raw.data() + 2, kKeyIdBytes);
  std::memcpy(s.sig.data(), raw.data() + 2 + kKeyIdBytes, s.sig.size());
  s.trusted_comment = std::string(lines[2].substr(kTrustedPrefix.size()));
  const auto global = base64(lines[3]);
  if (global.size() != crypto_sign_BYTES) throw Failure{kInvalidEncoding};
  std::memcpy(s.global.data(), global.data(), s.global.size());
  return s;
}

std::string_view strip_v(std::string_view v) {
  while (v.starts_with('v')) v.remove_prefix(1);
  return v;
}

// Scans the TAB-separated fields of the trusted comment, and only the first "version:" field
// decides. For example, "timestamp:1\tversion:v1.2.0" against the announced "1.2.0" strips the
// leading v, parses both, finds them the same and returns nullopt. If either side fails to parse,
// the raw texts are compared instead. A comment without such a field passes.
std::optional<std::string> check_version(const std::string& trusted_comment, std::string_view announced) {
  std::string_view rest = trusted_comment;
  for (;;) {
    const auto tab = rest.find('\t');
    const std::string_view field = rest.substr(0, tab);
    if (field.starts_with("version:")) {
      const std::string_view signed_for = strip_v(field.substr(std::string_view("version:").size()));
      const auto a = parse_semver(signed_for);
      const auto b = parse_semver(announced);
      // same_version also compares build metadata, so here 1.2.0+a and 1.2.0+b differ.
      const bool same = a && b ? same_version(*a, *b) : signed_for == announced;
      if (same) return std::nullopt;
      return "The update was signed for version " + std::string(signed_for) +
             " but the update endpoint announced version " + std::string(announced) +
             ". The endpoint response may have been tampered with to force installing a different release.";
    }
    if (tab == std::string_view::npos) return std::nullopt;
    rest.remove_prefix(tab + 1);
  }
}

}  // namespace

std::optional<std::string> verify_package(std::span<const std::uint8_t> package, std::string_view signature,
                                          std::string_view pubkey, std::string_view announced_version) {
  // Checked on every call; a failure here refuses the package before anything is read.
  if (sodium_init() < 0) return std::string("libsodium could not be initialised");
  try {
    const PublicKey pk = read_public_key(pubkey);
    const Signature sig = read_signature(signature);
    // Compared before any cryptography, so a signature made with another key gets the more
    // specific message.
    if (sig.key_id != pk.id) return std::string(kDifferentKey);

    int bad = 0;
    if (sig.prehashed) {
      std::array<std::uint8_t, crypto_generichash_BYTES_MAX> hash{};
      crypto_generichash_state state;
      // Uses no key and full 64-byte output, the hash a prehashed signature is made over.
      crypto_generichash_init(&state, nullptr, 0, hash.size());
      crypto_generichash_update(&state, package.data(), package.size());
      crypto_generichash_final(&state, hash.data(), hash.size());
      bad = crypto_sign_verify_detached(sig.sig.data(), hash.data(), hash.size(), pk.key.data());
    } else {
      bad = crypto_sign_verify_detached(sig.sig.data(), package.data(), package.size(), pk.key.data());
    }
    if (bad != 0) return std::string(kVerificationFailed);

    // The global signature covers the 64 signature bytes followed by the trusted comment, which
    // binds the comment, including its version field, to this signature.
    std::vector<std::uint8_t> global_input(sig.sig.begin(), sig.sig.end());
    global_input.insert(global_input.end(), sig.trusted_comment.begin(), sig.trusted_comment.end());
    if (crypto_sign_verify_detached(sig.global.data(), global_input.data(), global_input.size(), pk.key.data()) != 0) {
      return std::string(kVerificationFailed);
    }
    // Reached only after both signatures hold, so the version text being checked is itself signed.
    return check_version(sig.trusted_comment, announced_version);
  } catch (const Failure& f) {
    return f.text;
  }
}

}  // namespace zelmor::update
