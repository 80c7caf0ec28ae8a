#pragma once

#include <string>
#include <string_view>

namespace platform {

// One analytics report: a level started, or a level finished (completed or failed, with a score).
// The level is the level number as the player sees it, as text.
struct AnalyticsEvent {
  enum class Kind { LevelStarted, LevelFinished };

  Kind kind = Kind::LevelStarted;
  std::string level;
  bool completed = false;  // level finished only
  double score = 0.0;      // level finished only

  static AnalyticsEvent LevelStarted(std::string_view level);
  static AnalyticsEvent LevelFinished(bool completed, double score, std::string_view level);

  // "level_started" or "level_finished".
  std::string_view Name() const;
  // The event as one line of JSON without the newline, e.g.
  // {"event":"level_finished","level":"3","completed":true,"score":0.0}
  std::string ToJsonLine() const;
};

}  // namespace platform
