// zelmor-engine preview V K T M: prints the preview record, also for an
// invalid set (whose record says so).
#include <iostream>

#include "engine/preview.hpp"
#include "verbs.hpp"

namespace zelmor::tool {

int preview_verb(Args args) {
  const auto params = parse_params("preview", args);
  if (!params) return kBadArguments;
  std::cout << write_preview(build_preview(*params)) << "\n";
  return 0;
}

}  // namespace zelmor::tool
