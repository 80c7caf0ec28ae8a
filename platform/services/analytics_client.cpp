/*
 * Turns level starts and finishes into analytics events and sends them through a transport, which
 * by default is an outbox in the resolved data folder. Both public calls go through Deliver, which
 * builds and sends the event. A failure there is logged and the event dropped, so exceptions do
 * not reach the caller.
 */
#include "platform/services/analytics_client.h"

#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/core/log.h"
#include "platform/services/data_folder.h"
#include "platform/services/outbox_transport.h"

namespace platform {

AnalyticsClient::AnalyticsClient()
    : AnalyticsClient(
          std::make_unique<OutboxTransport>(DataFolder::Resolve(FileSystem::Native()))) {}

AnalyticsClient::AnalyticsClient(std::unique_ptr<AnalyticsTransport> transport)
    : transport_(std::move(transport)) {
  // Deliver dereferences the transport without a check, so a null one is refused at construction.
  if (!transport_) throw std::invalid_argument("AnalyticsClient needs a transport");
}

void AnalyticsClient::LevelStarted(std::string_view level) {
  // The false and 0.0 are fillers; Deliver ignores them for this kind.
  Deliver(AnalyticsEvent::Kind::LevelStarted, false, 0.0, level);
}

void AnalyticsClient::LevelFinished(bool completed, double score, std::string_view level) {
  Deliver(AnalyticsEvent::Kind::LevelFinished, completed, score, level);
}

void AnalyticsClient::Deliver(AnalyticsEvent::Kind kind, bool completed, double score,
                              std::string_view level) {
  // Chosen outside the try so the error message can name the event even when building it threw.
  const char* name =
      kind == AnalyticsEvent::Kind::LevelStarted ? "level_started" : "level_finished";
  std::string reason;
  try {
    const AnalyticsEvent event = kind == AnalyticsEvent::Kind::LevelStarted
                                     ? AnalyticsEvent::LevelStarted(level)
                                     : AnalyticsEvent::LevelFinished(completed, score, level);
    transport_->Send(event);
    return;
  } catch (const std::exception& error) {
    reason = error.what();
  } catch (...) {
    reason = "unknown error";
  }
  // Building the message allocates and can throw too, hence its own try.
  try {
    Log::Error("analytics: dropped " + std::string(name) + " event for level " +
               std::string(level) + ": " + reason);
  } catch (...) {
    // Out of memory while logging: the event is dropped either way.
  }
}

}  // namespace platform
