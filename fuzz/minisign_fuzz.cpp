// The minisign reader: the input is one mode byte and a text. Bit 0 of the
// mode says which half is fuzzed: clear, the signature file (checked with the
// seeds' public key); set, the public-key file (checked against the seeds'
// signature). Bit 1 set passes the text to the verifier as it is, so the
// Base64 layer itself is fuzzed; clear, it is Base64-encoded first, as the
// manifest and the build setting carry it. The package and the announced
// version are fixed. A crash is a fault, and so is a refusal of a fuzzed
// signature whose text is not UTF-8: the signature comes from the update
// server (inside the manifest's JSON, so a signature passed as given must be
// UTF-8 itself), and the refusal goes to the page. The public key is the
// build's own; its refusals are not held to that.
#include <sodium.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "minisign_seed.hpp"
#include "update/minisign.hpp"
#include "utf8_check.hpp"

namespace {

std::string base64(std::string_view text) {
  std::string out(sodium_base64_ENCODED_LEN(text.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(text.data()), text.size(),
                    sodium_base64_VARIANT_ORIGINAL);
  out.resize(out.size() - 1);  // the terminating zero
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static const std::string seed_key = base64(zelmor::fuzz::kSeedPublicKey);
  static const std::string seed_signature = base64(zelmor::fuzz::kSeedSignature);
  const std::string_view package_text = zelmor::fuzz::kSeedPackage;
  const std::span package(reinterpret_cast<const std::uint8_t*>(package_text.data()), package_text.size());

  const std::uint8_t mode = data[0];
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  const bool as_given = (mode & 2) != 0;
  const bool key_fuzzed = (mode & 1) != 0;
  if (as_given && !key_fuzzed && !zelmor::fuzz::is_utf8(text)) return 0;
  const std::string fuzzed = as_given ? std::string(text) : base64(text);
  const auto refusal = zelmor::update::verify_package(package, key_fuzzed ? seed_signature : fuzzed,
                                                      key_fuzzed ? fuzzed : seed_key, zelmor::fuzz::kSeedVersion);
  if (refusal && !key_fuzzed) zelmor::fuzz::require_utf8(*refusal);
  return 0;
}
