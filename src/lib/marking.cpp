/*
 * Mark copies the current wheel into marked; restore copies it back, counts one more wheel
 * replacement and clears the exported flag; clear hands everything to reset_results.
 */
#include "lib/marking.hpp"

#include <string>

namespace zelmor {

Answer mark_wheel(RunService& service) {
  if (service.wheel.empty()) return Answer::error(kMarkRefusal);
  service.marked = service.wheel;
  return Answer::value(std::to_string(service.marked.size()));
}

Answer restore_marked(RunService& service) {
  if (service.worker || service.marked.empty()) return Answer::error(kRestoreRefusal);
  service.wheel = service.marked;
  ++service.wheel_replacements;
  service.exported = false;
  return Answer::value(std::to_string(service.wheel.size()));
}

Answer clear_results(RunService& service) {
  // Clear is allowed when only one of the two wheels is filled.
  if (service.worker || (service.wheel.empty() && service.marked.empty())) {
    return Answer::error(kClearRefusal);
  }
  reset_results(service);
  return Answer::null();
}

}  // namespace zelmor
