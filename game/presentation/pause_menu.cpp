#include "game/presentation/pause_menu.h"

#include <string>

#include "framework/levels/game_levels_controller.h"
#include "framework/levels/player_settings.h"
#include "game/match/level_manager.h"
#include "platform/core/app_control.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/loop/scene_manager.h"
#include "platform/scene/scene.h"

namespace game {

void PauseMenu::Fields(platform::FieldVisitor& visitor) {
  using platform::Field;
  Field(visitor, "pauseButton", pauseButton);
  Field(visitor, "panelTemplate", panelTemplate);
}

void PauseMenu::OnStart() {
  if (pauseButton) pauseButton->onClick.AddListener([this] { Pause(); });
  BuildPanel();
  ShowPanel(false);
}

void PauseMenu::BuildPanel() {
  if (!panelTemplate) {
    platform::Log::Error("PauseMenu: 'panelTemplate' is not set; the game pauses without a panel");
    return;
  }
  platform::SceneObject& spawned = GetScene().Spawn(*panelTemplate, &GetTransform());
  panel = &spawned;
  std::vector<platform::Button*> buttons;
  spawned.GetComponentsInChildren(buttons, true);
  for (platform::Button* button : buttons) WireButton(*button);
}

void PauseMenu::WireButton(platform::Button& button) {
  platform::SceneObject& object = button.GetSceneObject();
  const std::string& name = object.Name();
  platform::Label* label = object.GetComponentInChildren<platform::Label>(true);
  if (name == "Resume") {
    button.onClick.AddListener([this] { Resume(); });
  } else if (name == "Restart") {
    button.onClick.AddListener([this] { Restart(); });
  } else if (name == "Sound") {
    sound.label = label;
    button.onClick.AddListener([this] { ToggleSound(); });
  } else if (name == "Music") {
    music.label = label;
    button.onClick.AddListener([this] { ToggleMusic(); });
  } else if (name == "Vibration") {
    vibration.label = label;
    button.onClick.AddListener([this] { ToggleVibration(); });
  } else if (name == "Quit") {
    // A browser tab cannot close itself: the button is only there where quitting works.
    object.SetActive(platform::AppControl::QuitSupported());
    button.onClick.AddListener([this] { Quit(); });
  } else {
    platform::Log::Error("PauseMenu: the panel's button '" + name + "' has no action");
    return;
  }
  panelButtons.emplace_back(&button);
}

void PauseMenu::OnFrame() {
  // Running frames mean the game is not paused: a resume from outside hides the panel.
  if (PanelShown()) ShowPanel(false);
  // The button only answers in play: on the start panel a tap there starts the match as any
  // tap does, and the end panels lie over it.
  if (pauseButton) pauseButton->interactable = LevelManager::IsPlaying();
}

void PauseMenu::OnPausedFrame() {
  if (!PanelShown()) ShowPanel(true);
  // Only the panel's own buttons answer while paused; the HUD under it stands still.
  for (const platform::Ref<platform::Button>& button : panelButtons) {
    if (platform::Button* live = button.Live(); live && live->GetSceneObject().ActiveInHierarchy()) {
      live->TrackPointer();
    }
  }
}

void PauseMenu::Pause() {
  platform::Time::SetPaused(true);
  ShowPanel(true);
}

void PauseMenu::Resume() {
  platform::Time::SetPaused(false);
  ShowPanel(false);
}

void PauseMenu::Restart() {
  // The reload happens at the end of this frame and ends the pause.
  if (auto* levels = framework::GameLevelsController::InstanceRef().Live()) {
    // A match in progress is abandoned (reported as failed); a finished one was reported already.
    const LevelManager* manager = LevelManager::Live();
    const bool over = manager && (manager->gameState == LevelManager::GameState::Win ||
                                  manager->gameState == LevelManager::GameState::Lose);
    platform::SceneManager* scenes = platform::SceneManager::Current();
    if (over && scenes) {
      scenes->ReloadActive();
    } else {
      levels->Reload();
    }
  } else {
    platform::Log::Error("PauseMenu: no GameLevelsController to restart the level");
  }
}

void PauseMenu::ToggleSound() { Toggle(&framework::PlayerSettings::sound); }

void PauseMenu::ToggleMusic() { Toggle(&framework::PlayerSettings::music); }

void PauseMenu::ToggleVibration() { Toggle(&framework::PlayerSettings::vibration); }

void PauseMenu::Toggle(bool framework::PlayerSettings::*setting) {
  framework::PlayerSettings settings = framework::PlayerSettings::Current();
  settings.*setting = !(settings.*setting);
  framework::PlayerSettings::Change(settings);
  WriteSwitchLabels();
}

void PauseMenu::Quit() { platform::AppControl::RequestQuit(); }

bool PauseMenu::PanelShown() const {
  const platform::SceneObject* shown = panel.Live();
  return shown && shown->ActiveSelf();
}

platform::Button* PauseMenu::PanelButton(std::string_view name) const {
  for (const platform::Ref<platform::Button>& button : panelButtons) {
    if (platform::Button* live = button.Live(); live && live->GetSceneObject().Name() == name) return live;
  }
  return nullptr;
}

void PauseMenu::ShowPanel(bool shown) {
  platform::SceneObject* target = panel.Live();
  if (!target) return;
  if (shown) WriteSwitchLabels();
  target->SetActive(shown);
}

void PauseMenu::WriteSwitchLabels() {
  const framework::PlayerSettings& settings = framework::PlayerSettings::Current();
  WriteSwitch(sound, settings.sound);
  WriteSwitch(music, settings.music);
  WriteSwitch(vibration, settings.vibration);
}

void PauseMenu::WriteSwitch(const Switch& target, bool on) {
  if (platform::Label* label = target.label.Live()) {
    label->text = std::string(target.title) + ": " + (on ? kOn : kOff);
  }
}

}  // namespace game
