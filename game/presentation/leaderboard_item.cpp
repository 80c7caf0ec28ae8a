/*
 * Exposes a leaderboard row's parts as fields and finds its background image on its own object at
 * creation.
 */
#include "game/presentation/leaderboard_item.h"

namespace game {

void LeaderboardItem::Fields(platform::FieldVisitor& visitor) {
  using platform::Field;
  Field(visitor, "text", text);
  Field(visitor, "color", color);
  Field(visitor, "isDead", isDead);
}

void LeaderboardItem::OnCreate() { leaderboardImage = GetComponent<platform::Image>(); }

}  // namespace game
