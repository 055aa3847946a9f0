/*
 * Concatenates every group's entries into one table, in the order the groups are listed here.
 */
#include <vector>

#include "lib/command_groups.hpp"
#include "lib/router.hpp"

namespace zelmor {

std::span<const CommandEntry> command_table() {
  // Built once, on the first call; every later call returns a span over the same vector.
  static const std::vector<CommandEntry> table = [] {
    std::vector<CommandEntry> all;
    for (std::span<const CommandEntry> group : {
             run_commands(),
             param_commands(),
             wheel_commands(),
             query_commands(),
             export_commands(),
             hits_commands(),
             system_commands(),
             host_commands(),
             update_commands(),
         }) {
      all.insert(all.end(), group.begin(), group.end());
    }
    return all;
  }();
  return table;
}

}  // namespace zelmor
