/*
 * Finds the settings held by the active scene, or a single static set, made on first use, without
 * one.
 */
#include "platform/render/components/render_settings.h"

#include "platform/render/components/scene_render_settings.h"
#include "platform/scene/scene.h"

namespace platform {

RenderSettings& RenderSettings::Current() {
  if (Scene* scene = Scene::Active()) return scene->System<SceneRenderSettings>().settings;
  static RenderSettings sceneless;
  return sceneless;
}

}  // namespace platform
