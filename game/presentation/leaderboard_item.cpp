#include "game/presentation/leaderboard_item.h"

namespace game {

void LeaderboardItem::Fields(platform::FieldVisitor& visitor) {
  using platform::Field;
  Field(visitor, "text", text);
  Field(visitor, "color", color);
  Field(visitor, "isDead", isDead);
}

bool LeaderboardItem::TakeStanding(int32_t rank, int32_t land, int32_t tiles, std::string_view name) {
  if (shown_ && rank == shownRank_ && land == shownLand_ && tiles == shownTiles_ && name == shownName_) return false;
  shown_ = true;
  shownRank_ = rank;
  shownLand_ = land;
  shownTiles_ = tiles;
  shownName_.assign(name);
  return true;
}

bool LeaderboardItem::TakeLook(bool dead, const platform::Color& swatch) {
  if (looked_ && dead == shownDead_ && swatch == shownSwatch_) return false;
  looked_ = true;
  shownDead_ = dead;
  shownSwatch_ = swatch;
  return true;
}

void LeaderboardItem::OnCreate() { leaderboardImage = GetComponent<platform::Image>(); }

}  // namespace game
