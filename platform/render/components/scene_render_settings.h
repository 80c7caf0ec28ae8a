#pragma once

#include "platform/render/components/render_settings.h"
#include "platform/scene/scene_system.h"

namespace platform {

class Scene;

// Holds a scene's render settings, so they live and die with the scene.
class SceneRenderSettings : public SceneSystem {
 public:
  explicit SceneRenderSettings(Scene& /*scene*/) {}

  RenderSettings settings;
};

}  // namespace platform
