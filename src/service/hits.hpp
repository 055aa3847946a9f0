#pragma once
// The distribution of guaranteed hits of a wheel over all formations: the
// scan itself (compute_hits) and its finished result (HitsResult); the
// registration of a running scan is HitsJob (hits_job.hpp).
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/number_mask.hpp"
#include "engine/params.hpp"
#include "service/hits_job.hpp"

namespace zelmor {

struct HitsResult {
  std::vector<std::uint64_t> dist;  // entry h: formations whose best hit count is h; min(k, m) + 1 entries
  std::uint64_t formations = 0;     // formations scored, C(v, m)
  std::uint64_t games = 0;          // games of the scanned wheel
  bool guarantee_ok = false;        // no formation below t hits
  std::string message;              // the sentence the hits dialog shows
};

// C(v, m) as the preview counts it (binomial128), 0 when m > v, saturated at
// the largest 64-bit value.
std::uint64_t hits_total(std::uint32_t v, std::uint32_t m);

// "Garantia de T se sair M: OK" or "Garantia NÃO atendida".
std::string hits_message(const ParamsDto& params, bool guarantee_ok);

// Scores every m-subset of 1..v (in colex order) against the wheel. Stores
// the count of formations scored into `done` at every multiple of 4,096 and
// at the end, reading `cancel` at the same multiples; returns nothing once a
// cancel request was seen. Numbers above 64 do not exist in a mask, so v is
// taken as at most 64.
std::optional<HitsResult> compute_hits(const Wheel& wheel, const ParamsDto& params, const std::atomic<bool>& cancel,
                                       std::atomic<std::uint64_t>& done);

}  // namespace zelmor
