#pragma once
// The processor paths of the engine's hot loops, chosen at run time. Every
// path makes the same decisions and the same draws, so a run's result never
// depends on the processor it ran on; the tests force the portable paths to
// hold the others to that.
#include <bit>
#include <cstdint>

#include "engine/fast_draws.hpp"
#include "engine/number_mask.hpp"

#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define ZELMOR_X86 1
#endif

namespace zelmor {

struct CpuPaths {
  bool popcnt = false;
  // PDEP as one quick instruction (AMD's families 15h and 17h, Zen 1 and 2
  // among them, run it in microcode, hundreds of cycles a deposit)
  bool quick_pdep = false;
  // the AVX-512 byte compares and 64-bit population counts of the greedy choice
  bool avx512_counts = false;
  // the AVX-512 64-bit products that make the greedy choice's tie draws eight at a time
  bool avx512_draws = false;
};

namespace detail {
CpuPaths detect_cpu_paths();
// Filled before main; a plain load where the hot loops read it.
inline CpuPaths current_cpu_paths = detect_cpu_paths();
}  // namespace detail

// What this processor offers, or no path at all while the portable paths
// are forced.
inline const CpuPaths& cpu_paths() { return detail::current_cpu_paths; }

// For tests, between runs: every run started after this call takes the
// portable paths (on = true) or again what the processor offers (on = false).
void force_portable_paths(bool on);
// For tests, between runs: every run started after this call takes only
// these of the processor's paths (force_portable_paths(false) gives them
// all back).
void force_cpu_paths(const CpuPaths& paths);

// Bit counts, member draws and the i-th member: portable, or with POPCNT
// and PDEP (a draw is then one deposit of the drawn bit, where the portable
// one clears the bits below it one by one).
struct PortableBits {
  static unsigned count(NumberMask x) { return bit_count(x); }
  static NumberMask draw(SplitMix64& rng, NumberMask mask) { return draw_member(rng, mask); }
  // The place of mask's (i+1)-th lowest bit; i is below its count.
  static std::uint32_t nth(NumberMask mask, std::uint64_t i) {
    for (std::uint64_t j = 0; j < i; ++j) mask &= mask - 1;
    return static_cast<std::uint32_t>(std::countr_zero(mask));
  }
};

#ifdef ZELMOR_X86
struct DepositBits {
  [[gnu::target("popcnt,bmi2")]] static unsigned count(NumberMask x) {
    return static_cast<unsigned>(__builtin_popcountll(x));
  }
  [[gnu::target("popcnt,bmi2")]] static NumberMask draw(SplitMix64& rng, NumberMask mask) {
    return _pdep_u64(NumberMask{1} << draw_index(rng, count(mask)), mask);
  }
  [[gnu::target("popcnt,bmi,bmi2")]] static std::uint32_t nth(NumberMask mask, std::uint64_t i) {
    return static_cast<std::uint32_t>(std::countr_zero(_pdep_u64(NumberMask{1} << i, mask)));
  }
};
#endif

}  // namespace zelmor
