#pragma once

#include <memory>
#include <string_view>

#include "platform/services/analytics_transport.h"

namespace platform {

// The game's analytics reports. Never throws into the game and never waits: a report that the
// transport cannot take is logged as an error and dropped.
class AnalyticsClient {
 public:
  // Reports to the outbox file in the default data folder (see DataFolder).
  AnalyticsClient();
  // Reports through `transport`; throws std::invalid_argument when it is null.
  explicit AnalyticsClient(std::unique_ptr<AnalyticsTransport> transport);

  void LevelStarted(std::string_view level);
  void LevelFinished(bool completed, double score, std::string_view level);

 private:
  void Deliver(AnalyticsEvent::Kind kind, bool completed, double score, std::string_view level);

  std::unique_ptr<AnalyticsTransport> transport_;
};

}  // namespace platform
