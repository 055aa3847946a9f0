#include "engine/cpu_paths.hpp"

namespace zelmor {

namespace detail {

CpuPaths detect_cpu_paths() {
  CpuPaths p;
#ifdef ZELMOR_X86
  __builtin_cpu_init();  // this runs before main, maybe before the library's own initialisation
  p.popcnt = __builtin_cpu_supports("popcnt");
  p.quick_pdep = __builtin_cpu_supports("bmi2") && !__builtin_cpu_is("amdfam15h") && !__builtin_cpu_is("amdfam17h");
  p.avx512_counts = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl") &&
                    __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vpopcntdq");
  p.avx512_draws = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq");
#endif
  return p;
}

}  // namespace detail

// A run's thread starts after this write, which orders it before the run's reads.
void force_portable_paths(bool on) { detail::current_cpu_paths = on ? CpuPaths{} : detail::detect_cpu_paths(); }

void force_cpu_paths(const CpuPaths& paths) {
  const CpuPaths offered = detail::detect_cpu_paths();
  detail::current_cpu_paths =
      CpuPaths{paths.popcnt && offered.popcnt, paths.quick_pdep && offered.quick_pdep,
               paths.avx512_counts && offered.avx512_counts, paths.avx512_draws && offered.avx512_draws};
}

}  // namespace zelmor
