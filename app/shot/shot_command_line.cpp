/*
 * Declares the `shot` subcommand and binds its options to the fields of `command`, which CLI11
 * fills during parsing, so `command` must outlive the parse and an option left out keeps its
 * field's value.
 */
#include "app/shot/shot_command_line.h"

#include <CLI/CLI.hpp>

#include "app/play_modes.h"
#include "app/seed_option.h"

namespace app {

CLI::App* ShotCommandLine::Add(CLI::App& cli, ShotCommand& command) {
  CLI::App* shot = cli.add_subcommand("shot", "Render an autopiloted match offscreen (no display needed) to a PNG");
  shot->add_option("--out", command.out, "PNG file to write (its folder must exist)")->required();
  shot->add_option("--frames", command.frames, "Frames to play before the picture")->check(CLI::Range(0, 100000));
  // No check is attached here, so whoever reads command.size must test the range.
  shot->add_option("--size", command.size, "Picture size WxH, each side from 1 to 8192");
  SeedOption::Add(*shot, command.seed, "Seed of the random generator");
  shot->add_option("--level", command.level, "Level index to play (default: stored progress)")
      ->check(CLI::Range(0, 10000));
  shot->add_flag("--paused", command.paused, "Pause after the frames, so the picture shows the pause panel");
  return shot;
}

}  // namespace app
