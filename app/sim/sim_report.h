#pragma once

#include <string>

#include "app/sim/match_result.h"

namespace app {

// Writes the sim's output: one line per match and a closing summary, as text or JSON lines.
// Numbers are printed with fixed precision so equal runs give equal bytes.
class SimReport {
 public:
  explicit SimReport(bool json) : json_(json) {}

  // The line for one match (no trailing newline); also adds it to the summary.
  std::string MatchLine(const MatchResult& result);
  // The closing summary line (no trailing newline); `errors` counts the game's error log lines.
  std::string SummaryLine(int errors) const;

 private:
  bool json_;
  int matches_ = 0;
  int wins_ = 0;
  int losses_ = 0;
  int tryAgains_ = 0;
  int unfinished_ = 0;
  double playerShareSum_ = 0.0;
  double gameTimeSum_ = 0.0;
};

}  // namespace app
