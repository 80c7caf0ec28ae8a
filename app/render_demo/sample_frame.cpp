/*
 * Fills a render frame with a made-up match picture, computed from the options alone with no game
 * running. Build clears the frame, aims the camera at a player above the centre tile, then appends
 * tiles, characters, a burst and, if asked for, fog and HUD. Small helpers turn a mesh id, a
 * transform and colours into instances, and everything is appended to the lists of the one frame
 * passed in. Tile states, owners and leaderboard shares come from arithmetic on indices, so equal
 * options give equal content.
 */
#include "app/render_demo/sample_frame.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/match/board_layout.h"
#include "game/presentation/game_meshes.h"

namespace app {
namespace {

using namespace platform;
using game::GameMesh;
using game::ToMeshId;
namespace character_rig = game::character_rig;

const Color kCharacterColors[] = {
    {0.2f, 0.55f, 0.95f, 1.0f}, {0.95f, 0.3f, 0.25f, 1.0f}, {0.98f, 0.75f, 0.15f, 1.0f},
    {0.55f, 0.3f, 0.85f, 1.0f}, {0.95f, 0.45f, 0.7f, 1.0f}, {0.25f, 0.75f, 0.55f, 1.0f},
};
const char* kNames[] = {"You", "Mia", "Leo", "Ava", "Kai", "Zoe"};
constexpr Color kBareTile{0.86f, 0.78f, 0.62f, 1.0f};

Color Scaled(const Color& c, float factor) { return {c.r * factor, c.g * factor, c.b * factor, c.a}; }
Color Mixed(const Color& a, const Color& b, float t) { return Color::Lerp(a, b, t); }
// Wraps after six, so character 6 shares the colour of character 0. The index must not be
// negative, since % would keep the sign and read before the table.
Color PlayerColor(int index) { return kCharacterColors[index % 6]; }

// Sets three material slots whatever the mesh; slots the caller leaves out become white.
MeshInstance Instance(GameMesh mesh, const Mat4& world, const Color& slot0,
                      const Color& slot1 = Color::White(), const Color& slot2 = Color::White()) {
  MeshInstance instance;
  instance.mesh = ToMeshId(mesh);
  instance.world = world;
  instance.materials[0].color = slot0;
  instance.materials[1].color = slot1;
  instance.materials[2].color = slot2;
  return instance;
}

// Body, tank and nozzle all hang off one root transform, so position and yaw move them together.
// Only a flying character gets a beam.
void AddCharacter(RenderFrame& frame, const Vec3& position, float yaw, const Color& color, bool flying) {
  const Mat4 root = glm::translate(Mat4(1.0f), position) * glm::mat4_cast(math::AngleAxis(yaw, math::kUp));
  frame.meshes.push_back(Instance(GameMesh::CharacterBody, root, color, {1.0f, 0.85f, 0.7f, 1.0f},
                                  {0.12f, 0.12f, 0.16f, 1.0f}));
  // back() means the instance just pushed, so this must stay ahead of the next push_back.
  frame.meshes.back().materials[0].SetFloat(material_property::kGlossiness, 0.5f);
  const float level = flying ? 0.7f : 0.0f;
  // The tank's height is scaled by its fill: 0.7 in flight, and 0.02 rather than 0 when grounded,
  // which keeps the matrix from collapsing to zero height.
  const Mat4 tank = root * glm::translate(Mat4(1.0f), character_rig::kTankMount) *
                    glm::scale(Mat4(1.0f), Vec3(1.0f, std::max(level, 0.02f), 1.0f));
  frame.meshes.push_back(Instance(GameMesh::WaterTank, tank, {0.35f, 0.7f, 1.0f, 1.0f}));
  frame.meshes.back().materials[0].SetFloat(material_property::kGlossiness, 0.8f);
  const Mat4 nozzle = root * glm::translate(Mat4(1.0f), character_rig::kNozzleMount);
  frame.meshes.push_back(Instance(GameMesh::Nozzle, nozzle, {0.3f, 0.32f, 0.36f, 1.0f}));
  if (flying) {
    WaterBeam beam;
    // Transforming the nozzle's local origin gives its world position, where the beam starts.
    beam.nozzle = Vec3(nozzle * Vec4(0.0f, 0.0f, 0.0f, 1.0f));
    beam.groundHeight = 0.0f;
    frame.beams.push_back(beam);
  }
}

// Expects tiles above zero, because it divides by it; Build passes size * size with size at least
// 1.
void AddHud(RenderFrame& frame, int characters, int tiles) {
  UiDrawList& ui = frame.ui;
  const Color panel{1.0f, 1.0f, 1.0f, 0.85f};
  const Color ink{0.15f, 0.15f, 0.2f, 1.0f};
  // Leaderboard rows, leader first.
  char text[64];
  for (int row = 0; row < characters; ++row) {
    const float top = 40.0f + static_cast<float>(row) * 74.0f;
    // The last row is grey, matching the last character, which Build puts on the ground when there
    // are several.
    ui.AddRect({30.0f, top}, {430.0f, 64.0f}, row == characters - 1 ? Color{0.5f, 0.5f, 0.5f, 0.85f} : panel, 14.0f);
    ui.AddRect({42.0f, top + 12.0f}, {40.0f, 40.0f}, PlayerColor(row), 8.0f);
    // Shares are invented, not counted from the board. The inner division is on integers: with 144
    // tiles, row 0 gets 72 (50%), row 1 gets 48 (33.33%) and row 3 gets 28 (19.44%).
    const float share = 100.0f * static_cast<float>(tiles / (row + 2)) / static_cast<float>(tiles);
    std::snprintf(text, sizeof text, "%d - %.4g%% %s", row + 1, share, kNames[row % 6]);
    ui.AddText(text, {96.0f, top}, {360.0f, 64.0f}, 34.0f, ink, TextAlign::Left, TextVerticalAlign::Middle);
  }
  // Timer.
  ui.AddRect({790.0f, 40.0f}, {260.0f, 110.0f}, panel, 24.0f);
  ui.AddText("1:59", {790.0f, 40.0f}, {260.0f, 110.0f}, 80.0f, ink, TextAlign::Center, TextVerticalAlign::Middle);
  // On-screen joystick.
  ui.AddRing({540.0f, 1560.0f}, 190.0f, 14.0f, {1.0f, 1.0f, 1.0f, 0.8f});
  ui.AddDisc({600.0f, 1520.0f}, 80.0f, {1.0f, 1.0f, 1.0f, 0.65f});
  UiItem& hint = ui.AddText("Grab a gallon!", {0.0f, 1250.0f}, {1080.0f, 100.0f}, 72.0f, Color::White(),
                            TextAlign::Center, TextVerticalAlign::Middle);
  hint.strokeColor = {0.1f, 0.2f, 0.4f, 1.0f};
  hint.strokeWidth = 5.0f;
}

}  // namespace

// Tile (3, 1) lies at x = 2.5 and tile (3, 2) at x = 3. The odd-row test works for z of zero or
// more.
Vec3 SampleFrame::TilePosition(int x, int z) {
  return {static_cast<float>(x) - (z % 2 == 1 ? 0.5f : 0.0f), 0.0f, static_cast<float>(z) * game::kRowPitch};
}

void SampleFrame::Build(const SampleFrameOptions& options, RenderFrame& frame) {
  frame.ClearContent();
  // Out-of-range options are pulled in rather than refused: the board has at least one tile, and
  // characters stay within 1 to 64, which also keeps the divisions below away from zero.
  const int size = std::max(options.boardSize, 1);
  const int characters = std::clamp(options.characters, 1, 64);
  const int centerTile = size / 2;
  const Vec3 player = TilePosition(centerTile, centerTile) + Vec3(0.0f, 2.0f, 0.0f);

  CameraView& camera = frame.camera;
  camera.position = player + Vec3(0.0f, 9.0f, -7.5f);
  // The target is 2 ahead of the player and 2 below, at tile height, so the camera looks down and
  // forward from behind.
  camera.rotation = math::LookRotation(player + Vec3(0.0f, -2.0f, 2.0f) - camera.position);
  camera.verticalFovDegrees = 60.0f;
  camera.clearMode = options.environment ? ClearMode::Sky : ClearMode::SolidColor;
  frame.fog.enabled = options.environment;
  frame.fog.density = 0.035f;
  frame.fog.color = {0.72f, 0.84f, 0.94f, 1.0f};
  // The sky's horizon takes the fog colour so that distant tiles fade into the same tone.
  camera.sky.horizon = frame.fog.color;
  frame.post.saturation = options.saturation;
  frame.timeSeconds = 1.25f;

  // Tiles: the board is shared out in wedges around its centre; ownership deepens toward each
  // character's home.
  for (int z = 0; z < size; ++z) {
    for (int x = 0; x < size; ++x) {
      const Vec3 position = TilePosition(x, z);
      const Vec2 offset(static_cast<float>(x - centerTile), static_cast<float>(z - centerTile));
      // atan2 gives -pi to pi; the shift makes it 0 to 2 pi. At the very top the quotient equals
      // the character count, so the final % brings it back to owner 0.
      const float angle = std::atan2(offset.y, offset.x) + kPi;
      const int owner = static_cast<int>(angle / (2.0f * kPi) * static_cast<float>(characters)) % characters;
      // State 0 is bare, 1 coloured, 2 adds grass and 3 adds a tree as well. Tile (1, 1) gives 20
      // % 5 = 0, so bare; tile (2, 0) gives 14 % 5 = 4, then 1 + 2 = 3.
      const int state = (x * 7 + z * 13) % 5 == 0 ? 0 : 1 + (x + 2 * z) % 3;
      const Color color = PlayerColor(owner);
      MeshInstance tile = Instance(GameMesh::HexTile, glm::translate(Mat4(1.0f), position),
                                   state == 0 ? kBareTile : Mixed(color, Color::White(), 0.2f));
      tile.outline = x == centerTile && z == centerTile;
      frame.meshes.push_back(tile);
      if (state >= 2) {
        // Turns in steps of 60 vary the plants from tile to tile; grass and tree share the same
        // turn.
        const Mat4 turn = glm::translate(Mat4(1.0f), position) *
                          glm::mat4_cast(math::AngleAxis(static_cast<float>((x * 3 + z) % 6) * 60.0f, math::kUp));
        const Color grassOne = Mixed(color, {0.3f, 0.75f, 0.25f, 1.0f}, 0.5f);
        const Color grassTwo = Scaled(grassOne, 0.75f);
        frame.meshes.push_back(Instance(GameMesh::GrassTufts, turn, grassOne, grassTwo, grassOne));
        if (state >= 3) {
          frame.meshes.push_back(Instance(GameMesh::Tree, turn, Mixed(color, {0.15f, 0.5f, 0.2f, 1.0f}, 0.75f)));
        }
      }
    }
  }

  // Characters: the player in the middle, the others around it; the last one is grounded.
  for (int i = 0; i < characters; ++i) {
    const float around = static_cast<float>(i) / static_cast<float>(characters) * 2.0f * kPi;
    // Distances cycle through 2.5, 3.5 and 4.5, capped at 0.4 of the board side: 12 tiles allow
    // 4.8, while 5 tiles hold everyone to 2.
    const float reach = i == 0 ? 0.0f : std::min(2.5f + static_cast<float>(i % 3), static_cast<float>(size) * 0.4f);
    // A lone character is both first and last, and stays in the air as the player.
    const bool flying = i != characters - 1 || characters == 1;
    Vec3 position = player + Vec3(std::cos(around) * reach, 0.0f, std::sin(around) * reach);
    if (!flying) position.y = 0.0f;
    AddCharacter(frame, position, static_cast<float>(i) * 50.0f, PlayerColor(i), flying);
    if (!flying) {
      for (int g = 0; g < 3; ++g) {
        // The three gallons step along world axes, x by -1.2, 0 and 1.2 and z by 1, 1.5 and 2,
        // regardless of the character's yaw.
        const Vec3 spot = position + Vec3(static_cast<float>(g - 1) * 1.2f, 0.0f, 1.0f + 0.5f * static_cast<float>(g));
        frame.meshes.push_back(Instance(GameMesh::Gallon, glm::translate(Mat4(1.0f), spot),
                                        {0.55f, 0.8f, 1.0f, 1.0f}, {0.95f, 0.3f, 0.2f, 1.0f}));
      }
    }
  }

  ParticleBurst burst;
  burst.position = TilePosition(centerTile + 1, centerTile + 2) + Vec3(0.0f, 0.5f, 0.0f);
  burst.startColor = PlayerColor(1);
  // A fixed age and seed show the burst partway through its life, the same on every run.
  burst.age = 0.25f;
  burst.lifetime = 1.2f;
  burst.seed = 42;
  burst.count = 24;
  frame.particles.push_back(burst);

  if (options.environment) {
    VerticalFogPlane plane;
    plane.center = Vec3(static_cast<float>(size) * 0.5f, -1.2f, static_cast<float>(size) * 0.43f);
    plane.color = {frame.fog.color.r, frame.fog.color.g, frame.fog.color.b, 0.92f};
    plane.intersectionThreshold = 1.5f;
    frame.fogPlanes.push_back(plane);
  }
  if (options.hud) AddHud(frame, characters, size * size);
}

}  // namespace app
