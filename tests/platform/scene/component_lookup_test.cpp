/*
 * Checks typed component lookup on scene objects against a small class tree defined here. Each
 * test builds its own scene, adds components of known classes, then compares the pointers that
 * come back with the references AddComponent returned or with a language cast of them. The single
 * lookup, the list lookup and the scene-wide search are covered, along with how destroyed,
 * disabled and inactive things affect the answers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/scene.h"

namespace platform {
namespace {

// A small class tree: an abstract base with two leaves, a leaf of a leaf, and an interface that
// sits beside Component (so a match needs a pointer adjustment).
class Shape : public Component {
 public:
  virtual int Corners() const = 0;
};
class Box : public Shape {
 public:
  int Corners() const override { return 8; }
};
class Cube : public Box {};
class Ball : public Shape {
 public:
  int Corners() const override { return 0; }
};
class Listener {
 public:
  virtual ~Listener() = default;
  virtual std::string Heard() const = 0;
  int padding = 7;  // keeps the Listener part at a different address from the Component part
};
class Speaker : public Component, public Listener {
 public:
  std::string Heard() const override { return "speaker"; }
};
class Plain : public Component {};

enum class Kind { Box, Cube, Ball, Speaker, Plain };

// Returns the new component as its Component base, so the caller can dynamic_cast from it to every
// lookup type. Plain leaves the switch and shares the final return, which gives every path a
// value.
Component& AddOf(SceneObject& object, Kind kind) {
  switch (kind) {
    case Kind::Box:
      return object.AddComponent<Box>();
    case Kind::Cube:
      return object.AddComponent<Cube>();
    case Kind::Ball:
      return object.AddComponent<Ball>();
    case Kind::Speaker:
      return object.AddComponent<Speaker>();
    case Kind::Plain:
      break;
  }
  return object.AddComponent<Plain>();
}

// Every lookup type against every class, each asked twice: the first answer is worked out, the
// second read from what the first remembered. Both must agree with dynamic_cast, pointer included.
TEST(ComponentLookup, EveryClassMatchesItsBasesAndInterfacesOnly) {
  const Kind kinds[] = {Kind::Box, Kind::Cube, Kind::Ball, Kind::Speaker, Kind::Plain};
  for (int round = 0; round < 2; ++round) {
    for (const Kind kind : kinds) {
      SCOPED_TRACE("kind " + std::to_string(static_cast<int>(kind)) + " round " + std::to_string(round));
      // The scene is new for each kind and round, so round 1 can reuse an answer from round 0 only
      // if it outlives the scene.
      Scene scene;
      SceneObject& object = scene.CreateObject("thing");
      Component& added = AddOf(object, kind);
      // A failed cast gives null, so these lines check misses as well as matches. For Cube, the
      // Shape, Box, Cube and const Box lookups must return the object, and Ball, Listener, Speaker
      // and Plain must return null.
      EXPECT_EQ(object.GetComponent<Shape>(), dynamic_cast<Shape*>(&added));
      EXPECT_EQ(object.GetComponent<Box>(), dynamic_cast<Box*>(&added));
      EXPECT_EQ(object.GetComponent<Cube>(), dynamic_cast<Cube*>(&added));
      EXPECT_EQ(object.GetComponent<Ball>(), dynamic_cast<Ball*>(&added));
      EXPECT_EQ(object.GetComponent<Listener>(), dynamic_cast<Listener*>(&added));
      EXPECT_EQ(object.GetComponent<const Box>(), dynamic_cast<const Box*>(&added));
      EXPECT_EQ(object.GetComponent<Speaker>(), dynamic_cast<Speaker*>(&added));
      EXPECT_EQ(object.GetComponent<Plain>(), dynamic_cast<Plain*>(&added));
    }
  }
}

TEST(ComponentLookup, InterfaceMatchIsUsableThroughTheAdjustedPointer) {
  Scene scene;
  SceneObject& object = scene.CreateObject("thing");
  object.AddComponent<Plain>();
  Speaker& speaker = object.AddComponent<Speaker>();
  for (int round = 0; round < 2; ++round) {
    Listener* listener = object.GetComponent<Listener>();
    // The upcast applies the base offset at compile time, giving an independent expected address.
    // ASSERT stops the test here on a mismatch, before the pointer is dereferenced below.
    ASSERT_EQ(listener, static_cast<Listener*>(&speaker));
    EXPECT_EQ(listener->Heard(), "speaker");
    EXPECT_EQ(listener->padding, 7);
  }
}

TEST(ComponentLookup, ListsMatchesInOrderAndSkipsDestroyedOnes) {
  Scene scene;
  SceneObject& object = scene.CreateObject("thing");
  Ball& ball = object.AddComponent<Ball>();
  object.AddComponent<Plain>();
  Cube& cube = object.AddComponent<Cube>();
  Box& box = object.AddComponent<Box>();
  std::vector<Shape*> shapes;
  object.GetComponents<Shape>(shapes);
  // Plain sits between ball and cube and must leave no gap or null entry.
  EXPECT_EQ(shapes, (std::vector<Shape*>{&ball, &cube, &box}));
  std::vector<Box*> boxes;
  object.GetComponents<Box>(boxes);
  EXPECT_EQ(boxes, (std::vector<Box*>{&cube, &box}));

  scene.Destroy(cube);
  scene.EndFrame(0.0);
  // The cube was the first Box match until it was destroyed, so the answer has to move on to the
  // next one.
  EXPECT_EQ(object.GetComponent<Box>(), &box);
  shapes.clear();
  object.GetComponents<Shape>(shapes);
  EXPECT_EQ(shapes, (std::vector<Shape*>{&ball, &box}));
}

TEST(ComponentLookup, TransformIsFoundAsItselfAndAsAComponent) {
  Scene scene;
  SceneObject& object = scene.CreateObject("thing");
  object.AddComponent<Plain>();
  EXPECT_EQ(object.GetComponent<Transform>(), &object.GetTransform());
  // Plain is a Component too, so this also shows that the transform comes ahead of added
  // components.
  EXPECT_EQ(object.GetComponent<Component>(), &object.GetTransform());
}

TEST(ComponentLookup, FindFirstTakesTheFirstActiveMatchInCreationOrder) {
  Scene scene;
  SceneObject& hidden = scene.CreateObject("hidden");
  hidden.AddComponent<Cube>();
  hidden.SetActive(false);
  SceneObject& shown = scene.CreateObject("shown");
  shown.AddComponent<Ball>();
  Box& disabled = shown.AddComponent<Box>();
  disabled.SetEnabled(false);
  Cube& cube = shown.AddComponent<Cube>();
  // Two earlier Box matches are passed over: the cube on the inactive object and the disabled box.
  EXPECT_EQ(scene.FindFirst<Box>(), &cube);
  EXPECT_EQ(scene.FindFirst<Shape>(), shown.GetComponent<Ball>());
  EXPECT_EQ(scene.FindFirst<Listener>(), nullptr);
  disabled.SetEnabled(true);
  // Enabling the box again puts it back ahead of the cube, because creation order decides and not
  // the time of enabling.
  EXPECT_EQ(scene.FindFirst<Box>(), &disabled);
}

}  // namespace
}  // namespace platform
