#pragma once
// Verification of a package against a minisign signature (Ed25519, plain or
// over the package's BLAKE2b-512 hash), with the public key of the build and
// the version the update endpoint announced. libsodium does the cryptography.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zelmor::update {

inline constexpr const char* kVerificationFailed = "The signature verification failed";
inline constexpr const char* kDifferentKey = "The signature was created with a different key than the one provided";
inline constexpr const char* kInvalidEncoding = "Invalid encoding in minisign data";
inline constexpr const char* kUnexpectedAlgorithm = "Unexpected signature algorithm";

// `signature` and `pubkey` are the Base64 texts of minisign's signature file
// and public-key file. Returns the reason the package is refused, or nullopt
// when the signature, the global signature over the trusted comment and the
// version named there (a TAB-separated "version:" field, if any) all hold.
std::optional<std::string> verify_package(std::span<const std::uint8_t> package, std::string_view signature,
                                          std::string_view pubkey, std::string_view announced_version);

}  // namespace zelmor::update
