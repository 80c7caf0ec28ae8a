/*
 * Takes the place of the log's sink, passes every line on to the sink before it, and keeps the
 * first error logged while the active scene is in creation. That error is tied to the scene's
 * address and the manager's load count, so it cannot refuse a different load.
 */
#include "app/match_creation_check.h"

#include "platform/loop/scene_manager.h"
#include "platform/scene/scene.h"

namespace app {

MatchCreationCheck::MatchCreationCheck() : previous_(platform::Log::SetSink(this)) {}

// Puts the replaced sink back, so nested checks must end in the reverse order of their making.
MatchCreationCheck::~MatchCreationCheck() { platform::Log::SetSink(previous_); }

void MatchCreationCheck::Info(std::string_view message) { previous_->Info(message); }

void MatchCreationCheck::Error(std::string_view message) {
  previous_->Error(message);
  const platform::SceneManager* scenes = platform::SceneManager::Current();
  const platform::Scene* scene = scenes ? scenes->ActiveScene() : nullptr;
  // Errors logged during play, or with no scene active, are passed on but do not count against the
  // match.
  if (!scene || !scene->InCreation()) return;
  if (scene != scene_ || scenes->LoadCount() != load_) {
    scene_ = scene;
    load_ = scenes->LoadCount();
    firstError_.clear();
  }
  if (firstError_.empty()) firstError_ = message;
}

void MatchCreationCheck::ThrowIfFailed() const {
  const platform::SceneManager* scenes = platform::SceneManager::Current();
  if (firstError_.empty() || !scenes || scenes->ActiveScene() != scene_ || scenes->LoadCount() != load_) return;
  throw ContentError("the match was not started: its data has an error: " + firstError_);
}

}  // namespace app
