/*
 * Numbers the holder types and resolves each of the two services on every call: the injected
 * pointer if set, otherwise a default built on first use and owned by the context.
 */
#include "framework/foundation/framework_context.h"

#include "platform/services/analytics_client.h"
#include "platform/services/preferences_store.h"

namespace framework {

// Defined here because destroying the unique_ptr members needs the complete service types, which
// the header only forward-declares.
FrameworkContext::FrameworkContext() = default;
FrameworkContext::~FrameworkContext() = default;

size_t FrameworkContext::NextSlotIndex() {
  static size_t next = 0;
  return next++;
}

// Null switches that service back to its default, and a default built earlier is kept meanwhile.
void FrameworkContext::SetServices(platform::PreferencesStore* preferences, platform::AnalyticsClient* analytics) {
  injectedPreferences_ = preferences;
  injectedAnalytics_ = analytics;
}

platform::PreferencesStore& FrameworkContext::Preferences() {
  if (injectedPreferences_) return *injectedPreferences_;
  if (!defaultPreferences_) defaultPreferences_ = std::make_unique<platform::PreferencesStore>();
  return *defaultPreferences_;
}

platform::AnalyticsClient& FrameworkContext::Analytics() {
  if (injectedAnalytics_) return *injectedAnalytics_;
  if (!defaultAnalytics_) defaultAnalytics_ = std::make_unique<platform::AnalyticsClient>();
  return *defaultAnalytics_;
}

}  // namespace framework
