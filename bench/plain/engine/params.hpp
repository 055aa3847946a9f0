#pragma once
// The four numbers that define a wheel.
#include <cstdint>

namespace zelmor {

struct ParamsDto {
  std::uint32_t v = 0;  // numbers played ("Dezenas")
  std::uint32_t k = 0;  // numbers per game ("Por jogo")
  std::uint32_t t = 0;  // hits guaranteed ("Garantia")
  std::uint32_t m = 0;  // drawn numbers among the v ("Condição")
  friend bool operator==(const ParamsDto&, const ParamsDto&) = default;
};

}  // namespace zelmor
