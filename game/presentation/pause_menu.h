#pragma once

#include <string_view>
#include <vector>

#include "framework/foundation/singleton_component.h"
#include "framework/levels/player_settings.h"
#include "platform/assets/field_visitor.h"
#include "platform/scene/ref.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/components/button.h"
#include "platform/ui/components/label.h"

namespace game {

// The pause button and the pause panel. The button (answering while a match is in play) pauses;
// so do the front ends (Escape, focus loss, a hidden page) by setting the pause flag directly,
// and the panel follows that flag. The panel's buttons, found by name in the panel template:
// "Resume", "Restart" (reloads the level), "Sound", "Music" and "Vibration" (switch the player's
// settings, which are saved at once) and "Quit" (only where the front end can quit).
class PauseMenu : public framework::SingletonComponent<PauseMenu> {
 public:
  static constexpr const char* kOn = "on";
  static constexpr const char* kOff = "off";

  static constexpr const char* kTypeName = "PauseMenu";

  const char* TypeName() const override { return kTypeName; }
  void Fields(platform::FieldVisitor& visitor) override;
  void OnStart() override;
  void OnFrame() override;
  void OnPausedFrame() override;

  void Pause();
  void Resume();
  void Restart();
  void ToggleSound();
  void ToggleMusic();
  void ToggleVibration();
  void Quit();

  bool PanelShown() const;
  // A spawned panel button by name (tests press them); nullptr when the panel has none.
  platform::Button* PanelButton(std::string_view name) const;

  // Editor-set.
  platform::Ref<platform::Button> pauseButton;
  platform::TemplateRef panelTemplate;  // spawned under this object, hidden

 private:
  struct Switch {
    platform::Ref<platform::Label> label;
    const char* title = "";
  };

  // Flips one of the player's switches, saves them and rewrites the labels.
  void Toggle(bool framework::PlayerSettings::*setting);
  void BuildPanel();
  void WireButton(platform::Button& button);
  void ShowPanel(bool shown);
  void WriteSwitchLabels();
  static void WriteSwitch(const Switch& target, bool on);

  platform::Ref<platform::SceneObject> panel;
  std::vector<platform::Ref<platform::Button>> panelButtons;
  Switch sound{nullptr, "Sound"};
  Switch music{nullptr, "Music"};
  Switch vibration{nullptr, "Vibration"};
};

}  // namespace game
