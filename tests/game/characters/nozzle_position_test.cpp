/*
 * Checks that PositionPastPlainAncestors() agrees exactly with the transform's own Position(). The
 * parameterized test builds a chain of root, two middle nodes and a point, gives the middle nodes
 * the values of the case, and compares the two answers for several poses of the root. A separate
 * test covers a root without ancestors.
 */
#include "game/characters/nozzle_position.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "platform/core/scoped_engine_context.h"
#include "platform/scene/scene.h"

namespace game {
namespace {

using platform::Quat;
using platform::Transform;
using platform::Vec3;

// The defaults place nothing: no offset, no turn, scale 1. A case can therefore write {} for a
// plain node or give just the leading fields.
struct MiddleNode {
  Vec3 position{0.0f};
  Vec3 eulerDegrees{0.0f};
  Vec3 scale{1.0f};
};

struct ChainCase {
  const char* name;
  MiddleNode upper;  // the root's child
  MiddleNode lower;  // the point's parent
};

// A character-like chain: a turned, moved root, two nodes below it, and a point offset from the
// lower one. The answer must be Position()'s, whichever nodes place something.
class PositionPastPlainAncestorsTest : public ::testing::TestWithParam<ChainCase> {
 protected:
  // Declared before the scene, so it is constructed first and destroyed last, and the scene lives
  // wholly inside it.
  platform::ScopedEngineContext context;
  platform::Scene scene;
};

void Apply(Transform& node, const MiddleNode& values) {
  node.SetLocalPosition(values.position);
  node.SetLocalEulerAngles(values.eulerDegrees);
  node.SetLocalScale(values.scale);
}

TEST_P(PositionPastPlainAncestorsTest, GivesThePositionOfTheFullProduct) {
  const ChainCase& chain = GetParam();
  Transform& root = scene.CreateObject("root").GetTransform();
  Transform& upper = scene.CreateObject("upper", &root).GetTransform();
  Transform& lower = scene.CreateObject("lower", &upper).GetTransform();
  Transform& point = scene.CreateObject("point", &lower).GetTransform();
  Apply(upper, chain.upper);
  Apply(lower, chain.lower);
  point.SetLocalPosition(Vec3(0.0f, 0.26f, -0.3f));
  point.SetLocalEulerAngles(Vec3(10.0f, 20.0f, 0.0f));  // the point's own turn moves nothing

  const Vec3 steps[] = {{1.3f, 2.0f, 4.7f}, {-3.1f, 1.75f, 0.2f}, {7.9f, 2.5f, 9.1f}};
  float heading = 17.0f;
  for (const Vec3& step : steps) {
    // The same chain is asked again after each move of the root, at headings of 17, 88.3 and 159.6
    // degrees, so an answer kept from an earlier pose would show.
    root.SetPositionAndRotation(step, platform::math::FromEulerDegrees(Vec3(0.0f, heading, 0.0f)));
    heading += 71.3f;
    const Vec3 expected = point.Position();
    const Vec3 got = PositionPastPlainAncestors(point);
    // Exact equality, without a tolerance: skipping plain nodes must not change even the rounding.
    EXPECT_EQ(got.x, expected.x) << chain.name;
    EXPECT_EQ(got.y, expected.y) << chain.name;
    EXPECT_EQ(got.z, expected.z) << chain.name;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Chains, PositionPastPlainAncestorsTest,
    ::testing::Values(
        ChainCase{"both plain", {}, {}},
        ChainCase{"upper moved", {Vec3(0.0f, 0.5f, 0.1f)}, {}},
        ChainCase{"lower turned", {}, {Vec3(0.0f), Vec3(0.0f, 33.0f, 5.0f)}},
        ChainCase{"lower scaled", {}, {Vec3(0.0f), Vec3(0.0f), Vec3(1.5f, 0.75f, 2.0f)}},
        ChainCase{"upper turned, lower moved", {Vec3(0.0f), Vec3(0.0f, -48.0f, 0.0f)},
                  {Vec3(0.2f, 0.0f, -0.4f)}}),
    [](const auto& info) {
      // Test names may hold only letters, digits and underscores, so "both plain" becomes
      // "both_plain". The cast matters because std::isalnum is undefined for negative char values.
      std::string name = info.param.name;
      for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      }
      return name;
    });

TEST(PositionPastPlainAncestors, ARootIsWhereItsLocalPositionSays) {
  platform::ScopedEngineContext context;
  platform::Scene scene;
  Transform& root = scene.CreateObject("root").GetTransform();
  root.SetPosition(Vec3(2.0f, -1.0f, 3.5f));
  EXPECT_EQ(PositionPastPlainAncestors(root), Vec3(2.0f, -1.0f, 3.5f));
}

}  // namespace
}  // namespace game
