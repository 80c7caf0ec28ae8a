#pragma once

#include "platform/services/analytics_event.h"

namespace platform {

// Delivers analytics events somewhere: the outbox file today, a network service later.
class AnalyticsTransport {
 public:
  virtual ~AnalyticsTransport() = default;
  // Throws (any std::exception) when the event cannot be taken; the client logs and drops it.
  virtual void Send(const AnalyticsEvent& event) = 0;
};

}  // namespace platform
