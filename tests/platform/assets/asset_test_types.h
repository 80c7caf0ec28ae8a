/*
 * Gives the asset loader objects whose loaded state and calls a test can inspect. Each type with
 * data hands its members to a visitor in Fields, under the names used for them in files, and
 * TestRegistry makes the component and asset types and the bindable methods of Probe available by
 * name. Probe records its lifecycle and pings in a journal shared by the whole program, while
 * LayeredSource lets one source shadow another.
 */
#pragma once

// Component and data asset types the asset tests load: one field of every kind the file format
// knows, operations to bind events to, and a log of lifecycle calls.

#include <string>
#include <vector>

#include "platform/assets/asset_source.h"
#include "platform/assets/field_visitor.h"
#include "platform/assets/type_registry.h"
#include "platform/core/animation_curve.h"
#include "platform/platform_types.h"
#include "platform/render/components/material_asset.h"
#include "platform/scene/component.h"
#include "platform/scene/event.h"
#include "platform/scene/scene_object.h"

namespace asset_test {
// The gap between the values keeps number and position apart: Angry is the second entry but has
// the value 2, so code that mixes up the two gives a wrong result.
enum class Mood { Calm = 0, Angry = 2 };
}  // namespace asset_test

namespace platform {
template <>
struct EnumTraits<asset_test::Mood> {
  static EnumInfo Info() {
    // Static, so the entries outlive the call. The 2 returned with them is the number of entries,
    // not the value of Angry, and has to grow with the array.
    static const EnumEntry entries[] = {{"Calm", 0}, {"Angry", 2}};
    return {entries, 2};
  }
};
}  // namespace platform

namespace asset_test {

// Used by Probe both as a single nested value and as the element of a list, so nested fields are
// covered in both places.
struct Waypoint : platform::Reflected {
  std::string label;
  platform::Vec3 at{0.0f};
  float wait = 0.5f;
  void Fields(platform::FieldVisitor& v) override {
    Field(v, "label", label);
    Field(v, "at", at);
    Field(v, "wait", wait);
  }
};

// Everything that happened to probes, in order: "create:<name>", "start:<name>", "ping:<name>".
inline std::vector<std::string>& Journal() {
  // One list for all source files that include this header. Nothing here empties it, so a test
  // that compares the whole journal has to clear it first.
  static std::vector<std::string> journal;
  return journal;
}

// Members take part in loading only if Fields passes them on; a new one needs a line there as well
// as its declaration.
class Probe : public platform::Component {
 public:
  static constexpr const char* kTypeName = "Probe";
  const char* TypeName() const override { return kTypeName; }
  void Fields(platform::FieldVisitor& v) override {
    Field(v, "flag", flag);
    Field(v, "count", count);
    Field(v, "speed", speed);
    Field(v, "label", label);
    Field(v, "size", size);
    Field(v, "offset", offset);
    Field(v, "weights", weights);
    Field(v, "turn", turn);
    Field(v, "tint", tint);
    Field(v, "curve", curve);
    Field(v, "mood", mood);
    Field(v, "numbers", numbers);
    Field(v, "route", route);
    Field(v, "home", home);
    Field(v, "target", target);
    Field(v, "peer", peer);
    Field(v, "anchor", anchor);
    Field(v, "material", material);
    Field(v, "spawn", spawn);
    Field(v, "onPing", onPing);
    Field(v, "onCount", onCount);
  }
  void OnCreate() override { Journal().push_back("create:" + Name()); }
  void OnStart() override { Journal().push_back("start:" + Name()); }

  void Ping() {
    ++pings;
    Journal().push_back("ping:" + Name());
  }
  void Add(int32_t amount) { total += amount; }
  void Rename(const std::string& text) { label = text; }

  bool flag = false;
  // Defaults such as 7, 1.5 and "probe" differ from zero or empty, so a field that was left alone
  // can be told from one that was overwritten with nothing.
  int32_t count = 7;
  float speed = 1.5f;
  std::string label = "probe";
  platform::Vec2 size{1.0f, 2.0f};
  platform::Vec3 offset{0.0f};
  platform::Vec4 weights{0.0f};
  platform::Quat turn = platform::math::Identity();
  platform::Color tint = platform::Color::White();
  platform::AnimationCurve curve;
  Mood mood = Mood::Calm;
  std::vector<int32_t> numbers;
  std::vector<Waypoint> route;
  Waypoint home;
  platform::Ref<platform::SceneObject> target;
  platform::Ref<Probe> peer;
  platform::Ref<platform::Transform> anchor;
  platform::AssetRef<platform::MaterialAsset> material;
  platform::TemplateRef spawn;
  platform::Event<> onPing;
  platform::Event<int32_t> onCount;

  // These two are not passed to Fields, so they show only what Ping and Add did: Add(3) followed
  // by Add(4) leaves total at 7.
  int pings = 0;
  int32_t total = 0;
};

// A component a Ref<Probe> cannot name.
class Marker : public platform::Component {
 public:
  static constexpr const char* kTypeName = "Marker";
  const char* TypeName() const override { return kTypeName; }
};

// A data asset that names another asset.
class Palette : public platform::DataAsset {
 public:
  static constexpr const char* kTypeName = "Palette";
  const char* TypeName() const override { return kTypeName; }
  void Fields(platform::FieldVisitor& v) override {
    Field(v, "main", main);
    Field(v, "names", names);
  }
  platform::AssetRef<platform::MaterialAsset> main;
  std::vector<std::string> names;
};

// Files from `top`, else from `below`: dumps in memory next to the fixture folder they name.
struct LayeredSource : platform::AssetSource {
  // Both sources are held by reference and must outlive this object.
  LayeredSource(platform::AssetSource& top, platform::AssetSource& below) : top(top), below(below) {}
  bool Read(const std::string& path, std::string& contents, std::string& error) override {
    // A path present in both comes from `top`, since `below` is asked only after `top` fails. Both
    // get the same `error` string, so the returned value, not that text, tells whether the read
    // worked.
    return top.Read(path, contents, error) || below.Read(path, contents, error);
  }
  platform::AssetSource& top;
  platform::AssetSource& below;
};

// A registry with the platform types and the test types above.
inline platform::TypeRegistry& TestRegistry() {
  // Built on the first call and then shared, so anything a test adds through the returned
  // reference stays for later tests in the same run.
  static platform::TypeRegistry registry = [] {
    platform::TypeRegistry made;
    platform::RegisterPlatformTypes(made);
    made.Register<Probe>();
    made.Register<Marker>();
    made.Register<Palette>();
    // The three methods cover no argument, a number and a string.
    made.RegisterMethod<Probe>("Ping", &Probe::Ping);
    made.RegisterMethod<Probe>("Add", &Probe::Add);
    made.RegisterMethod<Probe>("Rename", &Probe::Rename);
    return made;
  }();
  return registry;
}

}  // namespace asset_test
