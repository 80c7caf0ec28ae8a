#pragma once

#include "platform/scene/component.h"
#include "platform/scene/event.h"

namespace platform {

// A clickable rectangle: a press and release of the primary pointer inside its RectTransform
// raises onClick (the input layer calls Click()).
class Button : public Component {
 public:
  const char* TypeName() const override { return "Button"; }
  void Fields(FieldVisitor& visitor) override;
  void OnFrame() override;

  void Click() {
    if (interactable) onClick.Invoke();
  }

  Event<> onClick;
  bool interactable = true;

 private:
  bool pressedInside_ = false;
};

}  // namespace platform
