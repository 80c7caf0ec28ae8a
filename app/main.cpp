#include <cstdio>
#include <string>

#include <CLI/CLI.hpp>

int main(int argc, char** argv) {
  CLI::App app{"Hexgrove: a small arena game of hexagonal land, water jets and rivals."};
  app.require_subcommand(0, 1);
  auto* sim = app.add_subcommand("sim", "Play whole matches headless with an autopilot");
  (void)sim;
  CLI11_PARSE(app, argc, argv);
  std::printf("hexgrove: the game is not built yet; the engine core is.\n");
  return 0;
}
