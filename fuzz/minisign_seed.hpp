#pragma once
// Written by fuzz/make-seeds: the public key that signed the minisign seeds,
// a signature of the package that verifies with it, the package and the
// version the signature was made for.
namespace zelmor::fuzz {

inline constexpr const char* kSeedPublicKey =
    "untrusted comment: minisign public key "
    "9B65A03FBD8D1613\nRWQTFo29P6Blm5+qi5o2qCHYemNndF59CETVeK2i998TSEfFFrV3bS41\n";
inline constexpr const char* kSeedSignature =
    "untrusted comment: signature from minisign secret "
    "key\nRUQTFo29P6Blm5Dl6DghQsrf4sQDY5uGD+FA28SwthhOIp7aEwAi9MpeJ/UN47dG2s890nKcBq0iiP9VxglWKZgQ3OosF7Cw/"
    "Qk=\ntrusted comment: "
    "timestamp:1714564800\tfile:package\tversion:0.2."
    "0\n5SvEmRDsHQBBTIm6PDpwDKzCcjNYXG8hqR1oVQkkxD7cZNCGlQfAl1ZhdRB5DgOkAlHL+fYKS/LGI84a/U4eDA==\n";
inline constexpr const char* kSeedPackage = "zelmor fuzz package\n";
inline constexpr const char* kSeedVersion = "0.2.0";

}  // namespace zelmor::fuzz
