#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/loop/scene_load_listener.h"
#include "platform/scene/scene.h"

namespace platform {

// The scene list (index 0 is the match scene) and the one loaded scene. Loading by index
// destroys the whole current scene and builds a fresh one.
class SceneManager {
 public:
  using Builder = std::function<void(Scene&)>;

  SceneManager();
  ~SceneManager();
  SceneManager(const SceneManager&) = delete;
  SceneManager& operator=(const SceneManager&) = delete;

  // The manager the running game uses: the current engine context's last one constructed and
  // still alive.
  static SceneManager* Current();

  int AddScene(std::string name, Builder builder);
  int SceneCount() const { return static_cast<int>(entries_.size()); }

  // Loads at once (use before the loop runs, or from tests).
  void LoadNow(int index);
  // Requests a load; the frame loop performs it at the end of the current frame.
  void RequestLoad(int index);
  void ReloadActive() { RequestLoad(activeIndex_); }
  bool HasPendingLoad() const { return pendingIndex_ >= 0; }
  void PerformPendingLoad();

  Scene* ActiveScene() const { return scene_.get(); }
  int ActiveIndex() const { return activeIndex_; }
  // One listener of the loads (not owned; nullptr removes it).
  void SetLoadListener(SceneLoadListener* listener) { listener_ = listener; }

  // Every scene loaded from now on is headless (see Scene::Headless).
  void SetHeadless(bool headless) { headless_ = headless; }

  // Counts completed loads; tests and the app use it to notice a reload.
  int LoadCount() const { return loadCount_; }

 private:
  struct Entry {
    std::string name;
    Builder builder;
  };
  std::vector<Entry> entries_;
  std::unique_ptr<Scene> scene_;
  int activeIndex_ = -1;
  int pendingIndex_ = -1;
  int loadCount_ = 0;
  bool headless_ = false;
  SceneManager* previous_ = nullptr;
  SceneLoadListener* listener_ = nullptr;
};

}  // namespace platform
