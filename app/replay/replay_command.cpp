/*
 * Registers the replay subcommand and runs it. Run first refuses option combinations that make no
 * sense, then reads the file and gives the recording to one ReplayPlayer, which is driven in one
 * of three ways: a picture of one moment, a window, or a headless check to the end. Report turns
 * the player's outcome into text and exit code for the window and the headless check. Problems
 * found before the player is built exit as bad usage, exceptions after that as failure, and errors
 * logged meanwhile are printed last.
 */
#include "app/replay/replay_command.h"

#include <cstdio>
#include <exception>
#include <ostream>

#include <CLI/CLI.hpp>

#include "app/desktop/desktop_app.h"
#include "app/desktop/exit_codes.h"
#include "app/game_setup.h"
#include "app/replay/replay_error.h"
#include "app/replay/replay_playback.h"
#include "app/replay/replay_player.h"
#include "app/replay/replay_reader.h"
#include "app/shot/shot_app.h"
#include "platform/core/log.h"

#ifndef HEXGROVE_VERSION
#define HEXGROVE_VERSION "unknown"
#endif

namespace app {
namespace {

constexpr int kExitDiffers = 1;
constexpr size_t kErrorsShown = 5;

// Verdict, winner and seconds of play come from the running match, refills and physics steps from
// the recorded end line. Report calls this only when no difference was found, so by then the
// recorded step count is also the played one.
std::string VerdictLine(const ReplayPlayer& player) {
  const MatchResult result = player.Result();
  const Replay::End& end = player.Recording().end;
  char line[256];
  std::snprintf(line, sizeof line,
                "verdict: %s (winner %s, %.2f s of play, %d refills, %d by the player; %lld frames, %lld physics "
                "steps)",
                MatchResult::VerdictName(result.verdict), result.winner.empty() ? "none" : result.winner.c_str(),
                static_cast<double>(result.gameTime), end.refills, end.playerRefills,
                static_cast<long long>(player.FramesPlayed()), static_cast<long long>(end.steps));
  return line;
}

// The verdict and "replay verified", or where it differs; returns the exit code.
int Report(const ReplayPlayer& player, const std::string& file, std::ostream& out, std::ostream& err) {
  // No difference means "verified" only once the player is done; earlier it would just mean none
  // so far. Both callers wait for that.
  if (const auto& difference = player.FirstDifference()) {
    err << "hexgrove replay: " << file << ": " << difference->Describe() << "\n";
    return kExitDiffers;
  }
  out << VerdictLine(player) << "\nreplay verified" << std::endl;
  return kExitOk;
}

void ShowErrors(const platform::LogCapture& log, std::ostream& err) {
  for (size_t i = 0; i < log.Errors().size() && i < kErrorsShown; ++i) {
    err << "hexgrove replay: logged error: " << log.Errors()[i] << "\n";
  }
}

// Plays to the wanted moment first and renders afterwards, so the shot itself asks for no further
// frames.
int Shot(const ReplayOptions& options, ReplayPlayer& player, std::ostream& err) {
  if (options.at >= 0.0) {
    player.PlayUntil(options.at);
  } else {
    player.PlayToEnd();
  }
  ShotOptions shot;
  shot.out = options.shot;
  shot.frames = 0;
  shot.scenes = &player.Game().Scenes();
  shot.loop = &player.Game().Loop();
  const Replay& replay = player.Recording();
  // The recorded screen is the default; ParseShotSize overwrites it only when --size was given.
  shot.width = replay.header.screenWidth;
  shot.height = replay.header.screenHeight;
  if (!options.size.empty() && !ParseShotSize(options.size, shot.width, shot.height)) {
    err << "hexgrove replay: --size must look like 1080x1920, not '" << options.size << "'\n";
    return kExitBadUsage;
  }
  return RunShot(shot);
}

// Runs the window until it closes. `code` stays kExitOk unless playback reaches its end or a
// difference and calls Report, so closing the window early is no failure. An error of the window
// itself wins over the replay's result.
int Window(ReplayPlayer& player, const std::string& file, std::ostream& out, std::ostream& err) {
  int code = kExitOk;
  ReplayPlayback playback(player, [&] { code = Report(player, file, out, err); });
  DesktopOptions window;
  window.scenes = &player.Game().Scenes();
  window.loop = player.Recording().header.loop;
  // Half the recorded screen: 1080x1920 opens as 540x960.
  window.width = player.Recording().header.screenWidth / 2;
  window.height = player.Recording().header.screenHeight / 2;
  window.title = "Hexgrove replay";
  window.runFrame = [&playback](float step) { playback.RunFrame(step); };
  const int windowCode = RunDesktop(window);
  return windowCode != kExitOk ? windowCode : code;
}

}  // namespace

// The parser writes straight into `options`, so it must outlive the parsing; the returned
// subcommand belongs to `cli`.
CLI::App* ReplayCommand::Add(CLI::App& cli, ReplayOptions& options) {
  CLI::App* replay = cli.add_subcommand(
      "replay",
      "Check a recorded match against this build (headless), or play it back.\n"
      "In the window: Space pauses, Right plays one frame, Up / Down switch 1x, 2x, 4x.");
  replay->add_option("file", options.file, "Replay file (.jsonl)")->required();
  replay->add_flag("--window", options.window, "Play it back in a window at the recorded speed");
  replay->add_option("--shot", options.shot, "Render one moment offscreen to this PNG");
  // Negative times are refused here, so the default of -1 can only mean that --at was not given.
  replay->add_option("--at", options.at, "Seconds into the recording for --shot (default: its end)")
      ->check(CLI::Range(0.0, Replay::kMaxSeconds));
  replay->add_option("--size", options.size, "Picture size WxH for --shot (default: as recorded)");
  return replay;
}

int ReplayCommand::Run(const ReplayOptions& options, std::ostream& out, std::ostream& err) {
  if (options.window && !options.shot.empty()) {
    err << "hexgrove replay: --window and --shot cannot be used together\n";
    return kExitBadUsage;
  }
  if (options.shot.empty() && (options.at >= 0.0 || !options.size.empty())) {
    err << "hexgrove replay: --at and --size go with --shot\n";
    return kExitBadUsage;
  }
  Replay replay;
  try {
    replay = ReplayReader::ReadFile(options.file);
  } catch (const ReplayError& error) {
    err << "hexgrove replay: " << error.what() << "\n";
    return kExitBadUsage;
  }
  // A different version is only noted: whether the match still plays the same is what the replay
  // is there to find out.
  if (replay.header.game != HEXGROVE_VERSION) {
    err << "hexgrove replay: note: recorded by version " << replay.header.game << ", this is " << HEXGROVE_VERSION
        << "\n";
  }
  // Declared before the player, so errors logged while the game loads are captured, and outside
  // the try block, so the handler below can still print them.
  platform::LogCapture log;
  try {
    const std::string assets = options.assetFolder.empty() ? GameSetup::DefaultAssetFolder() : options.assetFolder;
    ReplayPlayer player(std::move(replay), assets);
    int code = kExitOk;
    if (!options.shot.empty()) {
      code = Shot(options, player, err);
      if (code == kExitOk) {
        char done[64];
        // Prints the time really reached, since only whole frames are played: --at 0.05 with
        // frames of 0.02 s stops after three, at 0.06 s.
        std::snprintf(done, sizeof done, " at %.2f s", player.SecondsPlayed());
        out << "hexgrove replay: wrote " << options.shot << done << "\n";
      }
    } else if (options.window) {
      code = Window(player, options.file, out, err);
    } else {
      player.PlayToEnd();
      code = Report(player, options.file, out, err);
    }
    ShowErrors(log, err);
    return code;
  } catch (const std::exception& error) {
    ShowErrors(log, err);
    err << "hexgrove replay: " << options.file << ": " << error.what() << "\n";
    return kExitFailure;
  }
}

}  // namespace app
