/*
 * Checks that an animation parameter reached through a kept ParameterId behaves as it does when
 * reached by name. Each test fills a controller's parameter list directly, then hands the same id
 * back to later calls along with the name. One test edits the list between two float writes; the
 * other mixes bool reads and writes by id with a read by name.
 */
#include "platform/render/components/animation_controller.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/core/log.h"
#include "platform/scene/scene.h"

namespace platform {
namespace {

using Type = AnimationController::ParameterType;

AnimationController::Parameter Declared(const char* name, Type type) {
  AnimationController::Parameter parameter;
  parameter.name = name;
  parameter.type = type;
  return parameter;
}

// A kept place is only a shortcut: after any change of the list, writing through it must do what
// writing by name does, never touch another parameter.
TEST(AnimationControllerParameterId, WritesWhatWritingByNameWritesAfterTheListChanged) {
  struct Case {
    const char* name;
    std::function<void(std::vector<AnimationController::Parameter>&)> change;
    // False when the change leaves no Float called "speed"; the second write must then log exactly
    // one error.
    bool stillWritten;
  };
  const Case cases[] = {
      {"unchanged", [](auto&) {}, true},
      {"moved to another place", [](auto& list) { std::swap(list[0], list[2]); }, true},
      {"another inserted before it", [](auto& list) { list.insert(list.begin(), Declared("lean", Type::Float)); }, true},
      {"renamed away", [](auto& list) { list[1].name = "pace"; }, false},
      {"removed", [](auto& list) { list.erase(list.begin() + 1); }, false},
      {"now a trigger", [](auto& list) { list[1].type = Type::Trigger; }, false},
  };
  for (const Case& c : cases) {
    Scene scene;
    scene.MakeActive();
    auto& controller = scene.CreateObject("model").AddComponent<AnimationController>();
    controller.parameters = {Declared("jet", Type::Bool), Declared("speed", Type::Float), Declared("fall", Type::Trigger)};
    AnimationController::ParameterId speed;
    // Uses the id while "speed" is at index 1. After the insertion index 1 holds "jet", and after
    // the removal it holds "fall", so reusing the old index unchecked would hit the wrong
    // parameter.
    controller.SetFloat(speed, "speed", 1.0f);
    c.change(controller.parameters);
    // Created after the first write, so it counts only errors from the second.
    LogCapture log;
    controller.SetFloat(speed, "speed", 2.5f);
    const AnimationController::Parameter* written = controller.Find("speed");
    if (c.stillWritten) {
      ASSERT_NE(written, nullptr) << c.name;
      EXPECT_EQ(written->floatValue, 2.5f) << c.name;
      EXPECT_TRUE(log.Errors().empty()) << c.name;
    } else {
      EXPECT_EQ(log.Errors().size(), 1u) << c.name;  // as a write by name reports it
    }
    // The first write stored 1.0, so 2.5 in another entry can only be a misdirected second write.
    // If Find returned null, every entry is checked.
    for (const AnimationController::Parameter& other : controller.parameters) {
      if (&other != written) {
        EXPECT_NE(other.floatValue, 2.5f) << c.name << ": " << other.name;
      }
    }
  }
}

TEST(AnimationControllerParameterId, BoolsReadAndWriteLikeByName) {
  Scene scene;
  scene.MakeActive();
  auto& controller = scene.CreateObject("model").AddComponent<AnimationController>();
  controller.parameters = {Declared("speed", Type::Float), Declared("jet", Type::Bool)};
  AnimationController::ParameterId jet;
  AnimationController::ParameterId missing;
  EXPECT_FALSE(controller.GetBool(jet, "jet"));
  controller.SetBool(jet, "jet", true);
  // Reading by name confirms that the write through the id reached the listed parameter.
  EXPECT_TRUE(controller.GetBool("jet"));
  EXPECT_TRUE(controller.GetBool(jet, "jet"));
  LogCapture log;
  EXPECT_FALSE(controller.GetBool(missing, "wings"));  // reading an absent one is quiet, as by name
  EXPECT_TRUE(log.Errors().empty());
}

}  // namespace
}  // namespace platform
