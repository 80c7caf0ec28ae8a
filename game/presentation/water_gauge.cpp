/*
 * On each frame the player's jet is looked up afresh and its quantity goes to Show, which sets the
 * bar's right anchor, the colour and the warning sign from one clamped share. Without a level,
 * player or jet the gauge keeps its last look.
 */
#include "game/presentation/water_gauge.h"

#include <algorithm>

#include "game/characters/character_actions.h"
#include "game/characters/water_jet.h"
#include "game/match/level_manager.h"

namespace game {

void WaterGauge::Fields(platform::FieldVisitor& visitor) {
  using platform::Field;
  Field(visitor, "fill", fill);
  Field(visitor, "fillImage", fillImage);
  Field(visitor, "warning", warning);
  Field(visitor, "normalColor", normalColor);
  Field(visitor, "warningColor", warningColor);
  Field(visitor, "warnBelow", warnBelow);
}

const WaterJet* WaterGauge::PlayerJet() const {
  const LevelManager* level = LevelManager::Live();
  const CharacterActions* player = level ? level->mainCharacter.Live() : nullptr;
  return player ? player->jet.Live() : nullptr;
}

void WaterGauge::OnFrame() {
  if (const WaterJet* jet = PlayerJet()) Show(jet->Quantity());
}

void WaterGauge::Show(float level) {
  const float share = std::clamp(level, 0.0f, 1.0f);
  // Strictly below: with the default 0.25, a share of 0.25 gives no warning and 0.24 does.
  warning_ = share < warnBelow;
  if (platform::RectTransform* bar = fill.Live()) {
    bar->anchorMin.x = 0.0f;
    bar->anchorMax.x = share;
  }
  if (platform::Image* image = fillImage.Live()) image->color = warning_ ? warningColor : normalColor;
  if (platform::SceneObject* sign = warning.Live()) {
    if (sign->ActiveSelf() != warning_) sign->SetActive(warning_);
  }
}

}  // namespace game
