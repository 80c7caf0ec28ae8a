#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework/foundation/singleton_component.h"
#include "game/presentation/leaderboard_item.h"
#include "platform/assets/field_visitor.h"
#include "platform/render/components/post_process_volume.h"
#include "platform/scene/ref.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/components/label.h"
#include "platform/ui/components/panel.h"
#include "platform/ui/components/rect_transform.h"

namespace game {

// The match HUD and the keeper of its phase changes: the start panel until the first press
// (which starts play), the countdown, a leaderboard refreshed every physics step (its texts
// rewritten only when what they show changes), the win, lose or try-again panel at the end
// (greying the screen when the player dies), and the first level's gallon hint.
class UIManager : public framework::SingletonComponent<UIManager> {
 public:
  static constexpr float kStartFadeSeconds = 0.2f;
  static constexpr float kEndFadeSeconds = 1.0f;
  static constexpr float kDeadSaturation = -100.0f;
  static constexpr const char* kDeadPlayerLayer = "DeadPlayer";
  static constexpr int kHintLevel = 1;     // the hint shows on this level only
  static constexpr int32_t kMaxHintHides = 2;  // and at most this many times
  static constexpr int kTickSeconds = 5;       // the countdown ticks through its last seconds

  static constexpr const char* kTypeName = "UIManager";

  const char* TypeName() const override { return kTypeName; }
  void Fields(platform::FieldVisitor& visitor) override;
  void OnStart() override;
  void OnFrame() override;
  void OnPhysicsStep() override;

  // Ends the match: the player won (last one alive, or leading at time-out).
  void WinGame();
  // Ends the match: the player died (grey screen, lose panel).
  void LoseGame();
  // Ends the match: time ran out without the player leading.
  void TryAgain();
  // Shows or hides the gallon hint: on the first level only, and shown at most twice.
  void SetGallonFill(bool state);

  float RemainingTime() const { return t; }
  const std::vector<platform::Ref<LeaderboardItem>>& Rows() const { return leaderboardElements; }

  // "m:ss" for `seconds` (>= 0), whole minutes and whole seconds rounded down.
  static std::string SecondsToMinutes(float seconds);
  // "rank - percent% name", the percent (LandShare::Percent) in its shortest form (12.5, 33.33, 0).
  static std::string LeaderboardText(int32_t rank, double percent, std::string_view name);

  // Editor-set.
  platform::Ref<platform::RectTransform> leaderboardParent;
  platform::TemplateRef leaderboardElement;  // one row (a LeaderboardItem)
  platform::Ref<platform::Label> timer;
  platform::Ref<platform::Panel> winPanel;
  platform::Ref<platform::Panel> losePanel;
  platform::Ref<platform::Panel> tryAgainPanel;
  platform::Ref<platform::Panel> startPanel;
  platform::Ref<platform::PostProcessVolume> volume;
  std::vector<std::string> deathLayer;  // kept for scene files
  platform::Ref<platform::SceneObject> gallonFill;  // the hint

 private:
  void UpdateLeaderboard();
  void FinishTime();
  // Hides what only serves play: the gallon hint, the on-screen joystick and the pause button.
  void HideInPlayControls();
  void ShowEndPanel(const platform::Ref<platform::Panel>& panel);
  void WriteTimer();
  void RaiseTick(float before, float after);

  // One row per character by ranking position (index 0 = least land).
  std::vector<platform::Ref<LeaderboardItem>> leaderboardElements;
  float t = 0.0f;  // remaining match time, seconds
  int32_t numberOfCharacters = 0;
  int32_t count = 0;  // times the hint was hidden
  // The clock face the timer text was last written for (none yet while `timerShown_` is false).
  bool timerShown_ = false;
  int timerMinutes_ = 0;
  int timerSeconds_ = 0;
};

}  // namespace game
