#pragma once

#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/kept_component.h"
#include "platform/ui/components/rect_transform.h"

namespace platform {

// Stacks the RectTransforms of its active children from the top of its own rectangle downward, in
// child order, each `spacing` units apart (a leaderboard's rows, a list of buttons).
class VerticalLayout : public Component {
 public:
  static constexpr const char* kTypeName = "VerticalLayout";
  const char* TypeName() const override { return kTypeName; }
  void Fields(FieldVisitor& visitor) override;
  void OnLateFrame() override { Arrange(); }

  // Places the children now (also done after every frame).
  void Arrange();

  float spacing = 8.0f;
  float paddingTop = 0.0f;

 private:
  // The rect of the child at `index`, found once per child and kept while it is alive.
  RectTransform* RectOf(size_t index, const Transform& child) {
    Row& row = rows_[index];
    if (row.child != &child) {
      row.child = &child;
      row.rect.Forget();
    }
    return row.rect.Of(child.GetSceneObject());
  }

  // One entry per child place: the child last seen there and its rect.
  struct Row {
    const Transform* child = nullptr;
    KeptComponent<RectTransform> rect;
  };
  std::vector<Row> rows_;
};

}  // namespace platform
