/*
 * Turns finished matches into output lines and keeps running totals for a closing summary.
 * MatchLine first adds a result to the counters and sums, then formats it as JSON or text, as
 * chosen at construction. SummaryLine only reads those totals, so it covers the matches passed to
 * MatchLine before it. Each match must be passed once, since a second call for the same result
 * counts it again.
 */
#include "app/sim/sim_report.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>

namespace app {
namespace {

// Keeps trailing zeros, so 12.5 with 2 decimals gives "12.50". snprintf cuts off text beyond 63
// characters instead of overrunning the buffer.
std::string Fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// Rounded to `decimals` so JSON numbers print the same on every run.
double Rounded(double value, int decimals) {
  // With 2 decimals the scale is 100: 33.3333 becomes 3333.33, rounds to 3333 and returns 33.33.
  // In the default rounding mode nearbyint takes halves to the even neighbour, so 0.125 gives
  // 0.12.
  const double scale = std::pow(10.0, decimals);
  return std::nearbyint(value * scale) / scale;
}

}  // namespace

const char* MatchResult::VerdictName(Verdict verdict) {
  switch (verdict) {
    case Verdict::Win:
      return "win";
    case Verdict::Lose:
      return "lose";
    case Verdict::TryAgain:
      return "try again";
    case Verdict::Unfinished:
      // Leaves the switch for the return below, which also gives a value outside the enumerators a
      // name.
      break;
  }
  return "unfinished";
}

std::string SimReport::MatchLine(const MatchResult& result) {
  ++matches_;
  switch (result.verdict) {
    case MatchResult::Verdict::Win: ++wins_; break;
    case MatchResult::Verdict::Lose: ++losses_; break;
    case MatchResult::Verdict::TryAgain: ++tryAgains_; break;
    case MatchResult::Verdict::Unfinished: ++unfinished_; break;
  }
  for (const CharacterStanding& standing : result.standings) {
    // A match with no standing marked as the player adds nothing here but still counts in the
    // divisor of the mean.
    if (standing.player) playerShareSum_ += standing.share;
  }
  gameTimeSum_ += result.gameTime;

  if (json_) {
    nlohmann::json line = {{"match", result.match},
                           {"level", result.level},
                           {"levelIndex", result.levelIndex},
                           {"verdict", MatchResult::VerdictName(result.verdict)},
                           {"winner", result.winner},
                           {"time", Rounded(result.gameTime, 2)},
                           {"tiles", result.tiles}};
    nlohmann::json land = nlohmann::json::array();
    for (const CharacterStanding& standing : result.standings) {
      land.push_back({{"name", standing.name},
                      {"tiles", standing.tiles},
                      {"share", Rounded(standing.share, 2)},
                      {"dead", standing.dead},
                      {"player", standing.player}});
    }
    line["land"] = std::move(land);
    // nlohmann::json sorts object keys by default, so they print alphabetically and not in the
    // order written above.
    return line.dump();
  }

  std::string line = "match " + std::to_string(result.match) + "  level " + std::to_string(result.level) +
                     "  " + MatchResult::VerdictName(result.verdict) + "  winner " +
                     (result.winner.empty() ? "-" : result.winner) + "  time " +
                     Fixed(result.gameTime, 2) + "s  land";
  for (size_t i = 0; i < result.standings.size(); ++i) {
    const CharacterStanding& standing = result.standings[i];
    // Builds a list such as " A (you) 40.00%, B 12.50% dead"; the first entry follows "land" after
    // a space, later ones after a comma.
    line += (i == 0 ? " " : ", ") + standing.name + (standing.player ? " (you)" : "") + " " +
            Fixed(standing.share, 2) + "%" + (standing.dead ? " dead" : "");
  }
  return line;
}

std::string SimReport::SummaryLine(int errors) const {
  // Before any match the means are 0, which avoids a 0/0 NaN. Shares of 40 and 20 over two matches
  // give 30.
  const double meanShare = matches_ > 0 ? playerShareSum_ / matches_ : 0.0;
  const double meanTime = matches_ > 0 ? gameTimeSum_ / matches_ : 0.0;
  if (json_) {
    return nlohmann::json{{"summary",
                           {{"matches", matches_},
                            {"win", wins_},
                            {"lose", losses_},
                            {"tryAgain", tryAgains_},
                            {"unfinished", unfinished_},
                            {"meanPlayerShare", Rounded(meanShare, 2)},
                            {"meanTime", Rounded(meanTime, 2)},
                            {"errors", errors}}}}
        .dump();
  }
  std::string line = "summary: " + std::to_string(matches_) + (matches_ == 1 ? " match, " : " matches, ") +
                     std::to_string(wins_) + " win, " + std::to_string(losses_) + " lose, " +
                     std::to_string(tryAgains_) + " try again";
  // The text names unfinished matches only when there are some; the JSON form has the count every
  // time.
  if (unfinished_ > 0) line += ", " + std::to_string(unfinished_) + " unfinished";
  line += "; your land " + Fixed(meanShare, 2) + "% and game time " + Fixed(meanTime, 2) +
          "s on average; " + std::to_string(errors) + (errors == 1 ? " error" : " errors") + " logged";
  return line;
}

}  // namespace app
