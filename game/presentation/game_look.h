#pragma once

namespace platform {
class Renderer;
class SceneRenderer;
}  // namespace platform

namespace game {

// Sets a scene view up to draw the game: the game's meshes in its library and the characters'
// poses. Front ends call it once per view, before the first frame.
class GameLook {
 public:
  // Throws std::logic_error when the view's library already holds meshes.
  static void Install(platform::SceneRenderer& view);
  // As above, and hands the meshes to a renderer that holds none yet, so the ids agree.
  static void Install(platform::SceneRenderer& view, platform::Renderer& renderer);
};

}  // namespace game
