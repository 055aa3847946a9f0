// zelmor-engine VERB ARGS...: runs one verb of the table below.
#include <iostream>
#include <string_view>
#include <vector>

#include "verbs.hpp"

namespace {

struct Verb {
  std::string_view name;                // first argument that selects it
  int (*run)(zelmor::tool::Args args);  // gets the arguments after the name
  std::string_view usage;               // its arguments, for the usage text
};

constexpr Verb kVerbs[] = {
    {"preview", zelmor::tool::preview_verb, "V K T M"},
    {"run", zelmor::tool::run_verb,
     "V K T M --seed S [--effort N] [--iterations N] [--temperature X] [--cooling X] [--time-limit SECS] [--no-anneal] "
     "[--initial FILE] [--portable-paths]"},
};

int usage() {
  std::cerr << "usage:\n";
  for (const Verb& verb : kVerbs) std::cerr << "  zelmor-engine " << verb.name << " " << verb.usage << "\n";
  return zelmor::tool::kBadArguments;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  const std::vector<std::string_view> args(argv + 2, argv + argc);
  const std::string_view name = argv[1];
  for (const Verb& verb : kVerbs) {
    if (verb.name == name) return verb.run(args);
  }
  std::cerr << "zelmor-engine: unknown verb \"" << name << "\"\n";
  return usage();
}
