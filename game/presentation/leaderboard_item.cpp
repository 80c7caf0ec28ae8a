/*
 * Exposes the row's parts as named fields, finds its background on creation and stores each
 * changed standing for TakeStanding to compare.
 */
#include "game/presentation/leaderboard_item.h"

namespace game {

void LeaderboardItem::Fields(platform::FieldVisitor& visitor) {
  using platform::Field;
  Field(visitor, "text", text);
  Field(visitor, "color", color);
  Field(visitor, "isDead", isDead);
}

void LeaderboardItem::NoteStanding(int32_t rank, int32_t land, int32_t tiles, std::string_view name) {
  shown_ = true;
  shownRank_ = rank;
  shownLand_ = land;
  shownTiles_ = tiles;
  // Copied, because the caller's view may be gone by the next comparison.
  shownName_.assign(name);
}

void LeaderboardItem::OnCreate() { leaderboardImage = GetComponent<platform::Image>(); }

}  // namespace game
