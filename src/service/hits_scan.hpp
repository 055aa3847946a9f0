#pragma once
// The inner loop of the hits scan: for a block of formations, the best hit
// count of each over a wheel's games, in one of several instruction sets
// chosen at run time. Shared by compute_hits, its tests and its benchmark.
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/number_mask.hpp"

namespace zelmor::hits {

enum class ScanKernel : std::uint8_t {
  Portable,  // plain C++ for any target
  Popcnt,    // x86-64 with the POPCNT instruction, four formations per game load
  Avx2,      // AVX2, nibble look-ups, 16 formations per game broadcast
  Avx512,    // AVX-512 with VPOPCNTDQ, 64 formations per game broadcast
};

const char* kernel_name(ScanKernel kernel);
bool kernel_supported(ScanKernel kernel);
// The fastest kernel this processor runs.
ScanKernel best_kernel();

// best[i] = the largest popcount(g AND formations[i]) over the games g (0 when
// there are no games), for every i below formations.size(); best must be at
// least as long as formations.
void score_block(ScanKernel kernel, std::span<const NumberMask> games, std::span<const NumberMask> formations,
                 std::uint8_t* best);

// The per-kernel bodies, declared for score_block's dispatch only.
void score_portable(const NumberMask* games, std::size_t game_count, const NumberMask* formations, std::size_t count,
                    std::uint8_t* best);
void score_popcnt(const NumberMask* games, std::size_t game_count, const NumberMask* formations, std::size_t count,
                  std::uint8_t* best);
void score_avx2(const NumberMask* games, std::size_t game_count, const NumberMask* formations, std::size_t count,
                std::uint8_t* best);
void score_avx512(const NumberMask* games, std::size_t game_count, const NumberMask* formations, std::size_t count,
                  std::uint8_t* best);

}  // namespace zelmor::hits
