/*
 * Plays the requested matches one after another in a single headless game, printing a line for
 * each and then a summary. Run copies the options into a HeadlessGame::Setup, lets MakeRecorder
 * hook a replay recorder into it, and only then builds the game from it. Meanwhile a log sink
 * replaces the previous one, counting errors for the summary and keeping some messages for the
 * error stream. Standard exceptions end the run and become exit codes.
 */
#include "app/sim/sim_runner.h"

#include <algorithm>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/game_setup.h"
#include "app/replay/replay_folder.h"
#include "app/replay/replay_recorder.h"
#include "app/sim/headless_game.h"
#include "app/sim/match_overrides.h"
#include "app/sim/sim_report.h"
#include "platform/core/log.h"

namespace app {
namespace {

// Limits the distinct messages kept, not the errors counted, so a run with many different errors
// still ends in a short report.
constexpr size_t kErrorsShown = 5;

// Keeps the game's log off the sim's output: info lines are dropped, errors are counted and the
// first few distinct ones kept, with how often each came, for the error stream.
class SimLogSink : public platform::LogSink {
 public:
  struct Shown {
    std::string message;
    int count = 0;
  };

  // The sink returned here is put back by the destructor. Copying is deleted because a destroyed
  // copy would put it back while this object is still in use.
  SimLogSink() : previous_(platform::Log::SetSink(this)) {}
  ~SimLogSink() override { platform::Log::SetSink(previous_); }
  SimLogSink(const SimLogSink&) = delete;
  SimLogSink& operator=(const SimLogSink&) = delete;

  void Info(std::string_view) override {}
  void Error(std::string_view message) override {
    ++errors_;
    const auto known = std::find_if(shown_.begin(), shown_.end(),
                                    [&](const Shown& shown) { return shown.message == message; });
    if (known != shown_.end()) {
      ++known->count;
    } else if (shown_.size() < kErrorsShown) {
      // Once the list is full, a new message raises only errors_, and Write reports it through the
      // difference of the totals.
      shown_.push_back({std::string(message), 1});
    }
  }
  int Errors() const { return errors_; }

  // One line per kept message ("(N times)" when it came more than once) and one for the errors
  // not kept, so the lines account for every error the summary counts.
  void Write(std::ostream& err) const {
    int written = 0;
    for (const Shown& shown : shown_) {
      err << "hexgrove sim: logged error: " << shown.message;
      if (shown.count > 1) err << " (" << shown.count << " times)";
      err << "\n";
      written += shown.count;
    }
    // With 12 errors of which the kept messages account for 9, this reports 3 more.
    if (errors_ > written) {
      err << "hexgrove sim: and " << (errors_ - written) << " more logged "
          << (errors_ - written == 1 ? "error" : "errors") << " of other kinds\n";
    }
  }

 private:
  platform::LogSink* previous_;
  int errors_ = 0;
  std::vector<Shown> shown_;
};

}  // namespace

SimRunner::SimRunner(SimOptions options, std::string assetFolder)
    : options_(options), assetFolder_(std::move(assetFolder)) {}

std::unique_ptr<ReplayRecorder> SimRunner::MakeRecorder(HeadlessGame::Setup& setup) const {
  if (options_.record.empty()) return nullptr;
  ReplayRecorder::Options options;
  options.folder = options_.record;
  options.source = "sim";
  options.seed = options_.seed;
  // Run must have filled setup.overrides before this call, or the recorder would be given the
  // defaults.
  options.overrides = setup.overrides;
  // The seed is captured by value, so the function does not depend on this runner. Seed 7 and
  // match 2 give "sim-seed7-match2.jsonl".
  options.fileName = [seed = options_.seed](int match) {
    return "sim-seed" + std::to_string(seed) + "-match" + std::to_string(match) + ".jsonl";
  };
  ReplayFolder::Create(options.folder);  // refused before any match is played
  auto recorder = std::make_unique<ReplayRecorder>(options);
  // The hook holds a plain pointer. It stays valid when the unique_ptr is returned, since moving
  // that does not move the recorder, but the caller must keep the recorder alive while the hook
  // can run.
  setup.beforeLoad = [recorder = recorder.get()](HeadlessGame& game) {
    recorder->Attach(game.Scenes(), game.Loop());
  };
  return recorder;
}

std::string SimRunner::DefaultAssetFolder() { return GameSetup::DefaultAssetFolder(); }

int SimRunner::Run(std::ostream& out, std::ostream& err) {
  HeadlessGame::Setup setup;
  setup.seed = options_.seed;
  setup.overrides.board = options_.board;
  setup.overrides.opponents = options_.opponents;
  setup.overrides.level = options_.level;

  SimLogSink log;
  std::unique_ptr<ReplayRecorder> recorder;  // outlives the game it listens to
  try {
    setup.assetFolder = assetFolder_.empty() ? DefaultAssetFolder() : assetFolder_;
    // Must come before the game is constructed, because it sets the beforeLoad hook in the setup
    // the game receives.
    recorder = MakeRecorder(setup);
    HeadlessGame game(setup);
    game.Pilot().SetSkill(options_.novice ? Autopilot::Skill::Novice : Autopilot::Skill::Default);
    SimReport report(options_.json);
    for (int match = 1; match <= options_.matches; ++match) {
      const bool last = match == options_.matches;
      // The end buttons are pressed only when another match follows; after the last one the loop
      // does not wait for a next match.
      game.Pilot().SetPressEndButtons(!last);
      out << report.MatchLine(game.PlayMatch(match)) << "\n";
      if (!last) game.AwaitNextMatch();
    }
    // Finished before the summary is made, so an error logged while finishing is still in its
    // count.
    if (recorder) recorder->Finish();
    out << report.SummaryLine(log.Errors()) << "\n";
    out.flush();
  } catch (const OverrideError& error) {
    // OverrideError is also a std::exception, so this handler has to stand first; otherwise a
    // refused option would return 1 instead of 2.
    err << "hexgrove sim: " << error.what() << "\n";
    return 2;
  } catch (const std::exception& error) {
    err << "hexgrove sim: " << error.what() << "\n";
    return 1;
  }
  log.Write(err);
  return 0;
}

}  // namespace app
