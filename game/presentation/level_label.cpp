/*
 * Fills a label once at start with the level number from the levels controller.
 */
#include "game/presentation/level_label.h"

#include "framework/levels/game_levels_controller.h"

namespace game {

void LevelLabel::Fields(platform::FieldVisitor& visitor) { platform::Field(visitor, "label", label); }

std::string LevelLabel::Text(int32_t shownLevel) { return "Level " + std::to_string(shownLevel); }

void LevelLabel::OnStart() {
  platform::Label* target = label.Live();
  if (!target) target = GetComponent<platform::Label>();
  const auto* levels = framework::GameLevelsController::InstanceRef().Live();
  // Without a label or a live controller, the existing text stays as it is.
  if (!target || !levels) return;
  target->text = Text(levels->GetLevelFakeNumber());
}

}  // namespace game
