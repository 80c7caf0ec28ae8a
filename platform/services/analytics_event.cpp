/*
 * Builds the two kinds of report through named factories and turns a report into one JSON object.
 * The kind that a factory sets decides both the event name and whether the outcome fields are
 * written, so the line of a started level carries only its event and level.
 */
#include "platform/services/analytics_event.h"

#include <nlohmann/json.hpp>

namespace platform {

AnalyticsEvent AnalyticsEvent::LevelStarted(std::string_view level) {
  AnalyticsEvent event;
  event.kind = Kind::LevelStarted;
  event.level = std::string(level);
  return event;
}

AnalyticsEvent AnalyticsEvent::LevelFinished(bool completed, double score, std::string_view level) {
  AnalyticsEvent event;
  event.kind = Kind::LevelFinished;
  event.level = std::string(level);
  event.completed = completed;
  event.score = score;
  return event;
}

std::string_view AnalyticsEvent::Name() const {
  return kind == Kind::LevelStarted ? "level_started" : "level_finished";
}

std::string AnalyticsEvent::ToJsonLine() const {
  // The ordered type keeps keys in the order they were added, so event and level come first.
  nlohmann::ordered_json line = {{"event", Name()}, {"level", level}};
  if (kind == Kind::LevelFinished) {
    line["completed"] = completed;
    line["score"] = score;
  }
  // Bytes that are not UTF-8 are replaced so the line stays valid JSON.
  return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace platform
