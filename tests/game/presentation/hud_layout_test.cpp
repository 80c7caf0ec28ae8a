// The match HUD of the game's own scene, laid out at the aspect ratios players use, with and
// without a phone's safe-area insets: every HUD element (each direct child of the HUD canvas
// other than the full-screen panels and the touch joystick, which follows the finger) stays
// inside the safe area and clear of every other element, the content of each panel stays inside
// the safe area, and every label's text fits its rectangle. New HUD elements are picked up and
// checked without changing this test.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_setup.h"
#include "app/sim/headless_game.h"
#include "framework/input/touch_joystick.h"
#include "game/presentation/level_label.h"
#include "game/presentation/ui_manager.h"
#include "game/presentation/water_gauge.h"
#include "platform/core/screen.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/ui/components/canvas.h"
#include "platform/ui/components/image.h"
#include "platform/ui/components/label.h"
#include "platform/ui/components/panel.h"
#include "platform/ui/components/rect_transform.h"
#include "platform/ui/draw/font_locator.h"
#include "platform/ui/draw/text_atlas.h"

namespace game {
namespace {

using platform::Rect;
using platform::RectTransform;
using platform::SceneObject;
using platform::Vec2;

struct Aspect {
  const char* name;
  int width, height;
};

// Portrait phones (9:16, 9:19.5), a tablet (3:4), a square window and a landscape desktop.
const Aspect kAspects[] = {{"9:16", 1080, 1920}, {"9:19.5", 1080, 2340}, {"3:4", 1536, 2048},
                           {"1:1", 1080, 1080},  {"16:9", 1920, 1080},   {"9:19.5 browser", 390, 844}};

struct Insets {
  const char* name;
  platform::ScreenInsets pixels;  // as a share of the screen height, see Scaled
};

// A notched phone: a status bar and notch on top, a home bar below, rounded corners at the sides.
platform::ScreenInsets PhoneInsets(const Aspect& aspect) {
  const float h = static_cast<float>(std::max(aspect.width, aspect.height));
  return {0.02f * h, 0.02f * h, 0.055f * h, 0.04f * h};
}

Rect Union(const Rect& a, const Rect& b) {
  const Vec2 low = glm::min(a.min, b.min);
  const Vec2 high = glm::max(a.min + a.size, b.min + b.size);
  return {low, high - low};
}

bool Overlap(const Rect& a, const Rect& b) {
  const Vec2 low = glm::max(a.min, b.min);
  const Vec2 high = glm::min(a.min + a.size, b.min + b.size);
  return high.x - low.x > 0.5f && high.y - low.y > 0.5f;
}

bool Inside(const Rect& inner, const Rect& outer) {
  constexpr float kSlack = 0.5f;  // pixels of rounding
  return inner.min.x >= outer.min.x - kSlack && inner.min.y >= outer.min.y - kSlack &&
         inner.min.x + inner.size.x <= outer.min.x + outer.size.x + kSlack &&
         inner.min.y + inner.size.y <= outer.min.y + outer.size.y + kSlack;
}

std::string Describe(const Rect& r) {
  std::ostringstream text;
  text << "[" << r.min.x << ", " << r.min.y << " .. " << r.min.x + r.size.x << ", " << r.min.y + r.size.y << "]";
  return text.str();
}

// The screen rectangle an element and all its active descendants cover.
std::optional<Rect> Footprint(const SceneObject& object) {
  if (!object.ActiveInHierarchy()) return std::nullopt;
  std::optional<Rect> covered;
  if (const RectTransform* rect = object.GetComponent<RectTransform>()) covered = rect->ScreenRect();
  for (const platform::Transform* child : object.GetTransform().Children()) {
    if (const std::optional<Rect> part = Footprint(child->GetSceneObject())) {
      covered = covered ? Union(*covered, *part) : *part;
    }
  }
  return covered;
}

// Every active label below `object` with its text wider than its rectangle.
void CollectOverflowingLabels(const SceneObject& object, const platform::TextAtlas& font,
                              std::vector<std::string>& out) {
  if (!object.ActiveInHierarchy()) return;
  const platform::Label* label = object.GetComponent<platform::Label>();
  const RectTransform* rect = object.GetComponent<RectTransform>();
  if (label && rect) {
    const Vec2 text = font.MeasureText(label->text, label->fontSize);
    const Vec2 room = rect->CanvasRect().size;
    if (text.x > room.x + 0.5f || label->fontSize > room.y + 0.5f) {
      out.push_back("'" + object.Name() + "' text '" + label->text + "' is " + std::to_string(text.x) +
                    " wide in " + std::to_string(room.x) + " x " + std::to_string(room.y));
    }
  }
  for (const platform::Transform* child : object.GetTransform().Children()) {
    CollectOverflowingLabels(child->GetSceneObject(), font, out);
  }
}

class HudLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    app::HeadlessGame::Setup setup;
    setup.assetFolder = app::GameSetup::DefaultAssetFolder();
    setup.presentation = true;  // a headless game keeps the layout of its first frame
    game_ = std::make_unique<app::HeadlessGame>(setup);
    game_->RunFrames(2);
    ui_ = UIManager::InstanceRef().Live();
    ASSERT_NE(ui_, nullptr);
    hud_ = &ui_->GetSceneObject();
    level_ = hud_->GetComponentInChildren<LevelLabel>();
    ASSERT_NE(level_, nullptr);
    startLevelText_ = level_->GetComponent<platform::Label>()->text;
    // The longest texts the HUD has to show: ten minutes on the clock, a three-digit level.
    ui_->timer->text = UIManager::SecondsToMinutes(600.0f);
    for (SceneObject* child : Children()) {
      if (auto* level = child->GetComponent<LevelLabel>()) {
        level->GetComponent<platform::Label>()->text = LevelLabel::Text(999);
      }
      // The gallon hint and every other element hidden at the start must fit as well.
      if (!IsPanel(*child) && !IsJoystick(*child)) child->SetActive(true);
    }
  }

  void TearDown() override {
    platform::Screen::SetSafeAreaInsets({});
    game_.reset();
  }

  std::vector<SceneObject*> Children() const {
    std::vector<SceneObject*> children;
    for (platform::Transform* child : hud_->GetTransform().Children()) children.push_back(&child->GetSceneObject());
    return children;
  }
  static bool IsPanel(const SceneObject& object) { return object.GetComponent<platform::Panel>() != nullptr; }
  static bool IsJoystick(const SceneObject& object) {
    const framework::TouchJoystick* stick = framework::TouchJoystick::Instance();
    return stick && stick->joystick && &stick->joystick->GetSceneObject() == &object;
  }

  // Lays the HUD out for one screen: frames run so every placement and layout is redone.
  Rect LayOut(const Aspect& aspect, const platform::ScreenInsets& insets) {
    platform::Screen::SetSize(aspect.width, aspect.height);
    platform::Screen::SetSafeAreaInsets(insets);
    game_->RunFrames(2);
    const float w = static_cast<float>(aspect.width);
    const float h = static_cast<float>(aspect.height);
    return {Vec2(insets.left, insets.bottom), Vec2(w - insets.left - insets.right, h - insets.top - insets.bottom)};
  }

  std::unique_ptr<app::HeadlessGame> game_;
  UIManager* ui_ = nullptr;
  SceneObject* hud_ = nullptr;
  LevelLabel* level_ = nullptr;
  std::string startLevelText_;
};

TEST_F(HudLayout, ShowsTheLevelNumberThePlayerSees) {
  EXPECT_EQ(startLevelText_, "Level 1");
  EXPECT_EQ(LevelLabel::Text(12), "Level 12");
}

TEST_F(HudLayout, ElementsStayInsideTheSafeAreaAndClearOfEachOtherAtEveryAspect) {
  for (const Aspect& aspect : kAspects) {
    for (const bool notched : {false, true}) {
      const platform::ScreenInsets insets = notched ? PhoneInsets(aspect) : platform::ScreenInsets{};
      const Rect safe = LayOut(aspect, insets);
      const std::string where = std::string(aspect.name) + (notched ? " with insets" : "");
      struct Placed {
        std::string name;
        Rect rect;
      };
      std::vector<Placed> placed;
      for (SceneObject* child : Children()) {
        if (IsJoystick(*child)) continue;
        if (IsPanel(*child)) {
          // A panel covers the screen; what it shows must not sit under the notch.
          child->SetActive(true);
          for (const platform::Transform* part : child->GetTransform().Children()) {
            const std::optional<Rect> rect = Footprint(part->GetSceneObject());
            if (rect) {
              EXPECT_TRUE(Inside(*rect, safe)) << where << ": " << child->Name() << "/"
                                               << part->GetSceneObject().Name() << " " << Describe(*rect)
                                               << " leaves the safe area " << Describe(safe);
            }
          }
          child->SetActive(false);
          continue;
        }
        const std::optional<Rect> rect = Footprint(*child);
        ASSERT_TRUE(rect) << where << ": " << child->Name() << " has no rectangle";
        EXPECT_TRUE(Inside(*rect, safe)) << where << ": " << child->Name() << " " << Describe(*rect)
                                         << " leaves the safe area " << Describe(safe);
        placed.push_back({child->Name(), *rect});
      }
      EXPECT_GE(placed.size(), 5u) << where;  // leaderboard, timer, level, gauge, hint at least
      for (size_t a = 0; a < placed.size(); ++a) {
        for (size_t b = a + 1; b < placed.size(); ++b) {
          EXPECT_FALSE(Overlap(placed[a].rect, placed[b].rect))
              << where << ": " << placed[a].name << " " << Describe(placed[a].rect) << " overlaps "
              << placed[b].name << " " << Describe(placed[b].rect);
        }
      }
    }
  }
}

TEST_F(HudLayout, EveryTextFitsItsRectangle) {
  std::string fontPath;
  try {
    fontPath = platform::FontLocator::FindDefault();
  } catch (const std::exception& error) {
    GTEST_SKIP() << error.what();
  }
  const platform::TextAtlas font = platform::TextAtlas::FromFile(fontPath);
  for (SceneObject* child : Children()) {
    if (IsPanel(*child)) child->SetActive(true);
  }
  // Canvas units keep text and rectangles in proportion, so one narrow and one wide screen do.
  for (const Aspect& aspect : {kAspects[1], kAspects[4]}) {
    LayOut(aspect, {});
    std::vector<std::string> overflowing;
    CollectOverflowingLabels(*hud_, font, overflowing);
    for (const std::string& problem : overflowing) ADD_FAILURE() << aspect.name << ": " << problem;
  }
}

TEST(WaterGaugeTest, FillsToTheTankLevelAndWarnsBelowAQuarter) {
  platform::Scene scene;
  SceneObject& bar = scene.CreateObject("Bar");
  auto& fill = bar.AddComponent<RectTransform>();
  auto& image = bar.AddComponent<platform::Image>();
  SceneObject& sign = scene.CreateObject("Warning");
  WaterGauge& gauge = scene.CreateObject("Gauge").AddComponent<WaterGauge>();
  gauge.fill = &fill;
  gauge.fillImage = &image;
  gauge.warning = &sign;
  struct Case {
    float level, fill;
    bool warning;
  };
  const Case cases[] = {{1.0f, 1.0f, false}, {0.6f, 0.6f, false}, {0.25f, 0.25f, false},
                        {0.24f, 0.24f, true}, {0.0f, 0.0f, true},  {-0.3f, 0.0f, true}, {1.5f, 1.0f, false}};
  for (const Case& c : cases) {
    gauge.Show(c.level);
    EXPECT_FLOAT_EQ(fill.anchorMin.x, 0.0f) << c.level;
    EXPECT_FLOAT_EQ(fill.anchorMax.x, c.fill) << c.level;
    EXPECT_EQ(gauge.Warning(), c.warning) << c.level;
    EXPECT_EQ(sign.ActiveSelf(), c.warning) << c.level;
    EXPECT_EQ(image.color, c.warning ? gauge.warningColor : gauge.normalColor) << c.level;
  }
}

}  // namespace
}  // namespace game
