#include "game/presentation/leaderboard_item.h"

namespace game {

void LeaderboardItem::Fields(platform::FieldVisitor& visitor) {
  using platform::Field;
  Field(visitor, "text", text);
  Field(visitor, "color", color);
  Field(visitor, "isDead", isDead);
}

bool LeaderboardItem::TakeStanding(int32_t rank, double percent, std::string_view name) {
  if (shown_ && rank == shownRank_ && percent == shownPercent_ && name == shownName_) return false;
  shown_ = true;
  shownRank_ = rank;
  shownPercent_ = percent;
  shownName_.assign(name);
  return true;
}

void LeaderboardItem::OnCreate() { leaderboardImage = GetComponent<platform::Image>(); }

}  // namespace game
