#pragma once
// The hits commands: hits (an asynchronous task on the blocking pool),
// hits_progress and hits_cancel, whose table entries are hits_commands()
// (command_groups.hpp), with the task's body and the result's JSON exposed.
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/number_mask.hpp"
#include "engine/params.hpp"
#include "lib/command.hpp"
#include "service/hits.hpp"

namespace zelmor {

struct AppState;

inline constexpr const char* kHitsNeedWheel = "Gere um fechamento primeiro (F9 ou F8).";

// The scan `hits` runs; compute_hits unless a test supplies another.
using HitsScan = std::function<std::optional<HitsResult>(const Wheel&, const ParamsDto&, const std::atomic<bool>&,
                                                         std::atomic<std::uint64_t>&)>;

// The whole of `hits` on the thread that calls it: copy the wheel and the
// parameters under the main lock, register a new job under the hits lock,
// scan with neither held, then remove the job if it is still this one. A
// scan's failure is thrown on after the job was removed.
Answer run_hits(AppState& state, const HitsScan& scan = compute_hits);

// {"dist":[...],"formations":N,"games":N,"guarantee_ok":B,"message":"..."}
std::string to_json_text(const HitsResult& result);

// Asks every running scan to stop, replaced ones included: the page that
// started them is gone, and the new one starts its own.
void cancel_hits_scans(AppState& state);

// [done,total] of the registered scan, or null.
std::string hits_progress_text(AppState& state);

}  // namespace zelmor
