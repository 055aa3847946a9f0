// The plain reading's runs from the command line, as `zelmor-engine run`
// takes and prints them (only the options of bench/engine_outputs.sh):
//
//   zelmor-engine-plain run V K T M --seed S [--iterations N] [--effort E]
//                           [--no-anneal] [--portable-paths]
//
// so that bench/engine_outputs.sh runs it like the engine, and the record
// can be checked against it. The plain reading has one path for every
// processor: --portable-paths changes nothing.
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>

#include "engine/run_engine.hpp"

int main(int argc, char** argv) {
  using namespace zelmor;
  if (argc < 6 || std::string_view(argv[1]) != "run") {
    std::cerr << "usage: zelmor-engine-plain run V K T M --seed S [options]\n";
    return 2;
  }
  RunRequest request;
  request.params = {static_cast<unsigned>(std::stoul(argv[2])), static_cast<unsigned>(std::stoul(argv[3])),
                    static_cast<unsigned>(std::stoul(argv[4])), static_cast<unsigned>(std::stoul(argv[5]))};
  for (int i = 6; i < argc; ++i) {
    const std::string_view option = argv[i];
    if (option == "--no-anneal") {
      request.anneal = false;
    } else if (option == "--portable-paths") {
    } else if (i + 1 < argc && option == "--seed") {
      request.seed = std::stoull(argv[++i]);
    } else if (i + 1 < argc && option == "--iterations") {
      request.iterations = std::stoull(argv[++i]);
    } else if (i + 1 < argc && option == "--effort") {
      request.effort = std::stoull(argv[++i]);
    } else {
      std::cerr << "unknown option " << option << "\n";
      return 2;
    }
  }
  auto shared = std::make_shared<SharedProgress>();
  request.shared = shared;
  run_engine(std::move(request));
  const Progress p = shared->copy();
  std::cout << "{\"phase\":" << static_cast<unsigned>(p.phase) << ",\"complete\":" << static_cast<unsigned>(p.complete)
            << ",\"total\":" << p.total << ",\"best_total\":" << p.best_total << ",\"max_total\":" << p.max_total
            << ",\"moves\":" << p.moves << ",\"moved\":" << p.moved << ",\"deleted\":" << p.deleted
            << ",\"uncovered\":" << p.uncovered << "}\n";
  for (const NumberMask game : p.best) {
    std::string row;
    for (unsigned d = 1; d <= 64; ++d) {
      if ((game >> (d - 1) & 1) == 0) continue;
      if (!row.empty()) row += ' ';
      row += static_cast<char>('0' + d / 10);
      row += static_cast<char>('0' + d % 10);
    }
    std::cout << row << "\n";
  }
  return 0;
}
