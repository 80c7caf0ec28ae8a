#pragma once

#include "platform/scene/component.h"
#include "platform/scene/event.h"

namespace platform {

// A clickable rectangle: a press and release of the primary pointer inside its RectTransform
// raises onClick (the input layer calls Click()).
class Button : public Component {
 public:
  static constexpr const char* kTypeName = "Button";
  const char* TypeName() const override { return kTypeName; }
  void Fields(FieldVisitor& visitor) override;
  void OnFrame() override { TrackPointer(); }
  // Follows the primary pointer for one frame and clicks on a release inside. OnFrame calls it;
  // an owner that keeps ticking while the game is paused calls it for its own buttons.
  void TrackPointer();

  void Click() {
    if (interactable) onClick.Invoke();
  }

  Event<> onClick;
  bool interactable = true;
  // The panel's default button: Return or a controller's south button presses it while it is
  // shown, for players without a pointer over it.
  bool defaultButton = false;

 private:
  bool pressedInside_ = false;
};

}  // namespace platform
