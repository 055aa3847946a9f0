#pragma once
// The updater's settings from the configuration the shell was built from
// (its "updater" entry and the product version).
#include "platform/app_config.hpp"
#include "update/offer.hpp"

namespace zelmor::update {

// Key of the "updater" entry that names a test certificate authority. Only
// test harnesses put it there; the program's built-in configuration has none.
inline constexpr const char* kTestCaKey = "test_ca_file";
// Tests only, too: seconds after which a stalled transfer fails (30 unless given).
inline constexpr const char* kTestStallKey = "test_stall_seconds";
// The largest package accepted, in bytes (kDefaultMaxPackageBytes unless given).
inline constexpr const char* kMaxPackageKey = "maxPackageBytes";

// Missing or mistyped entries are left empty: the check then fails on them
// with the updater's own texts.
UpdaterSettings settings_from_config(const platform::AppConfig& config);

}  // namespace zelmor::update
