/*
 * Checks that the tween types can be used from data: registration under string names, and writing
 * an animator's fields as JSON. The first test fills a registry and looks each component up by
 * name. The second builds an animator in a scene, hands it to a writer and reads the resulting
 * JSON back field by field.
 */
#include "framework/tween/tween_types.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "framework/tween/task_manager.h"
#include "framework/tween/tween_animator.h"
#include "framework/tween/tween_basic.h"
#include "platform/assets/json_field_writer.h"
#include "platform/assets/type_registry.h"
#include "platform/scene/scene.h"

namespace framework::Tween {
namespace {

TEST(TweenTypesTest, ComponentsAndPlayAreRegistered) {
  platform::TypeRegistry registry;
  RegisterTweenTypes(registry);
  // The created component lives only until the end of the expression. The cast tests its concrete
  // type, so a name bound to the wrong component fails just as a missing one does.
  EXPECT_NE(dynamic_cast<TweenBasic*>(registry.CreateComponent("TweenBasic").get()), nullptr);
  EXPECT_NE(dynamic_cast<TweenAnimator*>(registry.CreateComponent("TweenAnimator").get()), nullptr);
  EXPECT_NE(dynamic_cast<TaskManager*>(registry.CreateComponent("TaskManager").get()), nullptr);
  EXPECT_NE(registry.FindMethod("TweenAnimator.Play"), nullptr);
}

TEST(TweenTypesTest, AnimatorFieldsAreWrittenWithTheirNames) {
  platform::Scene scene;
  platform::SceneObject& object = scene.CreateObject("box");
  TweenAnimator& animator = object.AddComponent<TweenAnimator>();
  animator.hasTransformAnimations = true;
  animator.debugKey = platform::Key::F12;
  TransformAnimation move;
  move.element = &object.GetTransform();
  move.animationType = AnimationType::Transform::RotateLocal;
  move.easing = Easing::Type::EaseOutBack;
  move.to = {0, 90, 0};
  animator.transformAnims.push_back(move);
  SpriteAnimation fade;
  fade.animationType = AnimationType::Sprite::A;
  fade.easing = Easing::Type::BounceOut;
  fade.from = 1.0f;
  animator.spriteAnims.push_back(fade);

  // The lambda supplies the text for a scene object. Only the presence of element is checked
  // below, so no assertion depends on that text.
  platform::JsonFieldWriter writer([](const platform::SceneObject& o) { return o.Name(); });
  const nlohmann::json fields = writer.Write(animator);
  EXPECT_EQ(fields.at("debugKey"), "F12");
  EXPECT_EQ(fields.at("hasTransformAnimations"), true);
  const nlohmann::json& written = fields.at("transformAnims").at(0);
  EXPECT_EQ(written.at("animationType"), "RotateLocal");
  EXPECT_EQ(written.at("easing"), "EaseOutBack");
  EXPECT_EQ(written.at("to"), nlohmann::json::parse("[0, 90, 0]"));
  // The test never sets duration, from or delay on this animation, so finding them shows that
  // fields left at their defaults are written too.
  for (const char* key : {"element", "duration", "from", "delay"}) {
    EXPECT_TRUE(written.contains(key)) << key;
  }
  const nlohmann::json& sprite = fields.at("spriteAnims").at(0);
  EXPECT_EQ(sprite.at("animationType"), "A");
  EXPECT_EQ(sprite.at("easing"), "BounceOut");
  EXPECT_EQ(sprite.at("from"), 1.0);
}

}  // namespace
}  // namespace framework::Tween
