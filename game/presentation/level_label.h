#pragma once

#include <cstdint>
#include <string>

#include "platform/assets/field_visitor.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/ui/components/label.h"

namespace game {

// Writes the level number the player sees ("Level 3") into a HUD label when the match starts.
class LevelLabel : public platform::Component {
 public:
  static constexpr const char* kTypeName = "LevelLabel";
  const char* TypeName() const override { return kTypeName; }
  void Fields(platform::FieldVisitor& visitor) override;
  void OnStart() override;

  // "Level n".
  static std::string Text(int32_t shownLevel);

  platform::Ref<platform::Label> label;  // editor-set; the label on this object when empty
};

}  // namespace game
