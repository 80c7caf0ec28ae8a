#pragma once

namespace platform {

// Hears about every scene load of a SceneManager: before the old scene goes (it is still there,
// or there is none) and after the new one is built and its creation steps ran.
class SceneLoadListener {
 public:
  virtual ~SceneLoadListener() = default;
  virtual void BeforeLoad(int index) = 0;
  virtual void AfterLoad(int index) = 0;
};

}  // namespace platform
