// The command argument readers: the input is a request's argument object as
// the page sends it, read as the host reads it (duplicate keys marked), and
// every argument type is read from it under the key a command gives it. A
// reader may refuse with the argument-error text; any other exception, a
// crash or an error text that is not UTF-8 is a fault.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lib/args.hpp"  // with the request reader that marks duplicate keys
#include "lib/query_args.hpp"
#include "lib/record_args.hpp"
#include "utf8_check.hpp"

namespace {

using zelmor::platform::CommandRequest;

template <class T>
void read(const CommandRequest& request, std::string_view key) {
  try {
    (void)zelmor::read_arg<T>(request, key);
  } catch (const zelmor::ArgError& e) {
    zelmor::fuzz::require_utf8(e.what());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CommandRequest request;
  request.name = "fuzz";
  try {
    request.args = zelmor::parse_json_marking_duplicates(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const nlohmann::json::exception&) {
    return 0;  // not JSON: the shell refuses the message before any reader sees it
  }
  read<zelmor::ParamsDto>(request, "p");
  read<zelmor::Options>(request, "o");
  read<zelmor::RunMode>(request, "mode");
  read<zelmor::ExportFormat>(request, "format");
  read<zelmor::TableQuery>(request, "query");
  read<std::uint64_t>(request, "offset");
  read<std::uint32_t>(request, "v");
  read<std::uint8_t>(request, "dezena");
  read<bool>(request, "forward");
  read<std::string>(request, "id");
  read<std::vector<std::uint8_t>>(request, "draw");
  read<std::vector<std::uint64_t>>(request, "indices");
  return 0;
}
