#pragma once

#include "platform/scene/component.h"

namespace platform {

// Stacks the RectTransforms of its active children from the top of its own rectangle downward, in
// child order, each `spacing` units apart (a leaderboard's rows, a list of buttons). A headless
// scene draws nothing and hit-tests no rows, so there the list is arranged after the first frame
// only.
class VerticalLayout : public Component {
 public:
  static constexpr const char* kTypeName = "VerticalLayout";
  const char* TypeName() const override { return kTypeName; }
  void Fields(FieldVisitor& visitor) override;
  void OnLateFrame() override;

  // Places the children now (also done after every frame).
  void Arrange();

  float spacing = 8.0f;
  float paddingTop = 0.0f;
};

}  // namespace platform
