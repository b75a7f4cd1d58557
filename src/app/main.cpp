/*
 * Turns the command line into an exit status: parse, answer the print-and-exit options, then run
 * the game.
 */
#include <iostream>

#include "app/driver.h"
#include "app/install_layout.h"
#include "app/options.h"
#include "frame_bench.h"  // bench/

int main(int argc, char** argv) {
  Options options;
  std::string error;
  if (!ParseOptions(argc, argv, options, error)) {
    std::cerr << "tiltwing: " << error << "\n" << UsageText();
    return 2;
  }
  if (options.help) {
    std::cout << UsageText();
    return 0;
  }
  if (options.version) {
    std::cout << VersionText();
    return 0;
  }
  if (options.listTypes) {
    PrintComponentTypes(std::cout);
    return 0;
  }
  // Resolved only now, since the options above need no data folder.
  options.assets = GameDataFolder(options.assets);
  return RunGame(options, RunFrameBench);
}
