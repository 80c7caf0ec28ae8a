#include "game/match/tile_layers.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/characters/character_actions.h"

namespace game {
namespace {

// Resizing keeps the entries a list would keep and blanks the ones it would make anew.
TEST(TileLayersTest, ResizeKeepsOrBlanksEntriesLikeAListUpToOnePerState) {
  struct Case {
    const char* what;
    std::vector<size_t> sizes;  // applied in order, after marking every layer Simple
    size_t size;
    int keptMarks;  // leading entries still marked
  };
  const Case cases[] = {
      {"untouched", {}, 4, 4},
      {"shrunk", {2}, 2, 2},
      {"shrunk and grown back: the regrown entries are blank", {1, 4}, 4, 1},
      {"emptied", {0}, 0, 0},
      {"past one per state: the extra entries are dropped", {7}, 4, 4},
  };
  for (const Case& c : cases) {
    TileLayers layers;
    for (size_t i = 0; i < layers.size(); ++i) layers.SetState(i, TileState::Simple);
    for (size_t size : c.sizes) layers.resize(size);
    EXPECT_EQ(layers.size(), c.size) << c.what;
    int marks = 0;
    for (size_t i = 0; i < layers.size(); ++i) marks += layers.State(i) == TileState::Simple;
    EXPECT_EQ(marks, c.keptMarks) << c.what;
  }
}

TEST(TileLayersTest, StartsWithOneUnownedLayerPerStateInStateOrder) {
  const TileLayers layers;
  ASSERT_EQ(layers.size(), TileLayers::kCapacity);
  for (size_t i = 0; i < layers.size(); ++i) {
    EXPECT_EQ(layers.State(i), static_cast<TileState>(i));
    EXPECT_FALSE(layers.Owner(i));
  }
}

}  // namespace
}  // namespace game
