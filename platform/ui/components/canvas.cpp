#include "platform/ui/components/canvas.h"

#include <algorithm>
#include <cstring>

#include "platform/scene/scene.h"
#include "platform/ui/components/safe_area_placement.h"

namespace platform {
namespace {

// Bit for bit, as the placements compare what they read: any change places again.
bool SameScreen(const ScreenState& a, int width, int height, const ScreenInsets& insets) {
  return a.width == width && a.height == height && std::memcmp(&a.insets, &insets, sizeof insets) == 0;
}

}  // namespace

void Canvas::OnFrame() {
  // A headless scene keeps the screen it was loaded with.
  if (watched_.empty() || GetScene().Headless()) {
    StopTicking(Tick::Frame);
    return;
  }
  const int width = Screen::Width();
  const int height = Screen::Height();
  const ScreenInsets& insets = Screen::SafeAreaInsets();
  if (SameScreen(seen_, width, height, insets)) return;
  seen_ = {width, height, insets};
  for (const Ref<SafeAreaPlacement>& entry : watched_) {
    SafeAreaPlacement* placement = entry.Live();
    if (placement && placement->IsActiveAndEnabled()) placement->Apply();
  }
}

void Canvas::Watch(SafeAreaPlacement& placement) {
  // Elements removed since the last watch leave the list first, so spawned panels do not grow it.
  std::erase_if(watched_, [](const Ref<SafeAreaPlacement>& entry) { return !entry.Live(); });
  const Ref<SafeAreaPlacement> entry(&placement);
  if (std::find(watched_.begin(), watched_.end(), entry) == watched_.end()) watched_.push_back(entry);
  ResumeTicking(Tick::Frame);
}

void Canvas::ReleaseWatched() {
  for (const Ref<SafeAreaPlacement>& entry : watched_) {
    if (SafeAreaPlacement* placement = entry.Live()) placement->Unwatched();
  }
  watched_.clear();
}

}  // namespace platform
