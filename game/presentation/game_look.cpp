/*
 * Installing fills the view's mesh library and sets its pose function; the renderer overload does
 * this first, because UploadTo can hand over only meshes already registered.
 */
#include "game/presentation/game_look.h"

#include "game/presentation/character_pose.h"
#include "game/presentation/game_meshes.h"
#include "platform/render/renderer.h"
#include "platform/render/scene_view/scene_renderer.h"

namespace game {

void GameLook::Install(platform::SceneRenderer& view) {
  GameMeshes::Register(view.Meshes());
  view.SetModelPoser(&CharacterPose::Of);
}

void GameLook::Install(platform::SceneRenderer& view, platform::Renderer& renderer) {
  Install(view);
  view.Meshes().UploadTo(renderer);
}

}  // namespace game
