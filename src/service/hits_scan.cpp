// Kernel choice and the scalar kernels of the hits scan.
#include "service/hits_scan.hpp"

#include <algorithm>
#include <bit>

namespace zelmor::hits {

namespace {

#if defined(__GNUC__)
// Forced inlining gives each target-attributed wrapper its own copy of score_scalar compiled for
// that wrapper's instruction set, rather than a call into one baseline copy.
#define ZELMOR_ALWAYS_INLINE [[gnu::always_inline]] inline
#else
#define ZELMOR_ALWAYS_INLINE inline
#endif

// The count of numbers a game and a formation share; at most 64, so it fits the uint8_t best
// entries.
ZELMOR_ALWAYS_INLINE unsigned hits_of(NumberMask game, NumberMask formation) {
  return static_cast<unsigned>(std::popcount(game & formation));
}

// Four formations share each load of a game, and their four maxima are
// independent chains, so the loop is bound by popcount throughput rather than
// by the latency of one running maximum.
ZELMOR_ALWAYS_INLINE void score_scalar(const NumberMask* games, std::size_t game_count, const NumberMask* formations,
                                       std::size_t count, std::uint8_t* best) {
  std::size_t i = 0;
  // Whole groups of four first; for count 10 this covers 0..7, and the tail loop scores 8 and 9.
  for (; i + 4 <= count; i += 4) {
    const NumberMask f0 = formations[i], f1 = formations[i + 1];
    const NumberMask f2 = formations[i + 2], f3 = formations[i + 3];
    // With no games each maximum stays 0, as score_block promises.
    unsigned b0 = 0, b1 = 0, b2 = 0, b3 = 0;
    for (std::size_t j = 0; j < game_count; ++j) {
      const NumberMask g = games[j];
      b0 = std::max(b0, hits_of(g, f0));
      b1 = std::max(b1, hits_of(g, f1));
      b2 = std::max(b2, hits_of(g, f2));
      b3 = std::max(b3, hits_of(g, f3));
    }
    best[i] = static_cast<std::uint8_t>(b0);
    best[i + 1] = static_cast<std::uint8_t>(b1);
    best[i + 2] = static_cast<std::uint8_t>(b2);
    best[i + 3] = static_cast<std::uint8_t>(b3);
  }
  for (; i < count; ++i) {
    unsigned b = 0;
    for (std::size_t j = 0; j < game_count; ++j) b = std::max(b, hits_of(games[j], formations[i]));
    best[i] = static_cast<std::uint8_t>(b);
  }
}

}  // namespace

// The baseline-target entry, used when no faster kernel is supported.
void score_portable(const NumberMask* games, std::size_t game_count, const NumberMask* formations, std::size_t count,
                    std::uint8_t* best) {
  score_scalar(games, game_count, formations, count, best);
}

#if defined(__x86_64__) && defined(__GNUC__)
// The same loop, compiled for the POPCNT instruction instead of the portable
// bit-counting sequence the baseline x86-64 target gets.
[[gnu::target("popcnt")]] void score_popcnt(const NumberMask* games, std::size_t game_count,
                                            const NumberMask* formations, std::size_t count, std::uint8_t* best) {
  score_scalar(games, game_count, formations, count, best);
}
#else
// Off x86-64 GCC this is the plain loop; kernel_supported reports Popcnt unsupported there, so
// best_kernel never picks it.
void score_popcnt(const NumberMask* games, std::size_t game_count, const NumberMask* formations, std::size_t count,
                  std::uint8_t* best) {
  score_scalar(games, game_count, formations, count, best);
}
#endif

const char* kernel_name(ScanKernel kernel) {
  switch (kernel) {
    case ScanKernel::Portable: return "portable";
    case ScanKernel::Popcnt: return "popcnt";
    case ScanKernel::Avx2: return "avx2";
    case ScanKernel::Avx512: return "avx512";
  }
  // Reached only for a value outside the enumerators.
  return "?";
}

// Asks the processor the program runs on, not the compile target.
bool kernel_supported(ScanKernel kernel) {
  switch (kernel) {
    case ScanKernel::Portable: return true;
#if defined(__x86_64__) && defined(__GNUC__)
    case ScanKernel::Popcnt: return __builtin_cpu_supports("popcnt");
    case ScanKernel::Avx2: return __builtin_cpu_supports("avx2");
    // libgcc's check includes the operating system's saving of the vector state.
    case ScanKernel::Avx512: return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vpopcntdq");
#else
    // Without the x86-64 GCC checks only the portable kernel is reported.
    case ScanKernel::Popcnt:
    case ScanKernel::Avx2:
    case ScanKernel::Avx512: return false;
#endif
  }
  return false;
}

ScanKernel best_kernel() {
  // A static local, so detection runs once per process under thread-safe initialisation. Kernels
  // are tried from widest to narrowest and the first supported one wins: a processor with AVX2 but
  // no VPOPCNTDQ gets Avx2.
  static const ScanKernel chosen = [] {
    for (ScanKernel k : {ScanKernel::Avx512, ScanKernel::Avx2, ScanKernel::Popcnt}) {
      if (kernel_supported(k)) return k;
    }
    return ScanKernel::Portable;
  }();
  return chosen;
}

// The caller must pass a kernel that kernel_supported accepts, because the AVX and POPCNT bodies
// are compiled for instructions the processor may lack.
void score_block(ScanKernel kernel, std::span<const NumberMask> games, std::span<const NumberMask> formations,
                 std::uint8_t* best) {
  switch (kernel) {
    case ScanKernel::Avx512:
      score_avx512(games.data(), games.size(), formations.data(), formations.size(), best);
      return;
    case ScanKernel::Avx2: score_avx2(games.data(), games.size(), formations.data(), formations.size(), best); return;
    case ScanKernel::Popcnt:
      score_popcnt(games.data(), games.size(), formations.data(), formations.size(), best);
      return;
    // Portable, and any value outside the enumerators, falls through to the portable loop.
    case ScanKernel::Portable: break;
  }
  score_portable(games.data(), games.size(), formations.data(), formations.size(), best);
}

}  // namespace zelmor::hits
