#pragma once

#include "platform/render/gl/gl_api.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/particle_expander.h"
#include "platform/render/render_batcher.h"
#include "platform/render/renderer.h"
#include "platform/ui/draw/text_atlas.h"
#include "platform/ui/draw/ui_batcher.h"

namespace platform {

class CameraMatrices;
class GlFramebuffer;
class GlMesh;
class GlShader;

// The OpenGL back end. Works on any current OpenGL 3.3 core or OpenGL ES 3.0 context (a window's
// or EglOffscreenContext) and uses only what WebGL2 also offers. A frame is drawn as: opaque
// instanced batches and the sea; the background (sky or colour, with the fog planes) on the pixels
// they left; the ground shadows; the highlight outline (stencil mark, then an inflated shell outside it); blended
// batches, water beams and particles; the saturation pass when the colour is not normal; the UI.
// Fog planes are horizontal and computed in the shaders, so they need no extra pass (meshes wholly
// on the camera's side of every plane, or whose part beyond it lies under the sea, use the
// program without them); at most four are drawn. Meshes wholly under the sea, seen from above
// it, are not drawn: the opaque sea would cover them; nor is the background, nor the colour
// cleared, when the sea fills the whole view. Create, use and destroy it with the same context current.
class GlRenderer : public Renderer {
 public:
  // Throws std::runtime_error when no suitable context is current, a shader fails, or the UI
  // font cannot be loaded. An empty `fontPath` looks the font up with FontLocator.
  explicit GlRenderer(const std::string& fontPath = {});
  ~GlRenderer() override;

  std::string_view Name() const override { return "gl"; }
  MeshId AddMesh(const MeshData& mesh) override;
  void Render(const RenderFrame& frame, const RenderTarget& target) override;
  const RenderStats& LastFrameStats() const override { return stats_; }

  const TextAtlas& Atlas() const { return atlas_; }
  // GL errors seen after frames so far (each is also logged).
  int GlErrorCount() const { return glErrors_; }
  // With shortcuts (the default) batches that no fog plane can show on use the program without
  // planes, and the background pass and the colour clear are left out when the sea covers the
  // whole view. Without them every lit batch takes the planes and the background is always
  // drawn; the picture is the same either way, which is how tests check the shortcuts.
  void SetDrawShortcuts(bool on) { shortcuts_ = on; }

 private:
  // Uniform locations of one scene program; -1 where the program has no such uniform.
  struct SceneUniforms {
    GLint viewProjection, inflate, flatColor, toLight, lightColor, ambient, time;
    GLint cameraPosition, cameraForward, fog, fogPlaneShape, fogPlaneHalfSize, fogPlaneColor;
    GLint inverseViewProjection, backgroundKind, solid, zenith, horizon, ground;
    GLint cameraRight, cameraUp;
    GLint sea, seaPlace, seaDeep, seaShallow, seaSkyLow, seaSkyHigh, seaToLight;
  };
  struct SceneProgram {
    std::unique_ptr<GlShader> shader;
    SceneUniforms uniforms{};
  };
  enum class ProgramKind { Lit, LitTwoSided, Flat, Water, Background, Particle, Shadow, Sea, Count };
  static constexpr int kProgramVariants = 5;  // 0 … 4 fog planes
  // What every scene program reads, gathered once per frame.
  struct FrameConstants {
    Mat4 viewProjection{1.0f};
    Mat4 inverseViewProjection{1.0f};
    Vec3 cameraForward{0.0f};
    Vec4 fog{0.0f};
    int fogPlaneCount = 0;
    std::array<Vec4, 4> fogPlaneShape{};
    std::array<Vec2, 4> fogPlaneHalfSize{};
    std::array<Vec4, 4> fogPlaneColor{};
    std::array<float, 4> fogPlaneHeight{};
  };

  // The program of a kind for this frame's number of fog planes, built on first use; with
  // `withFogPlanes` false, the variant without them.
  const SceneProgram& UseSceneProgram(ProgramKind kind, const RenderFrame& frame, bool withFogPlanes = true);
  SceneProgram& Program(ProgramKind kind, int fogPlanes);
  void CreateStaticBuffers();
  void PrepareSceneFramebuffer(int width, int height);
  void GatherFrameConstants(const RenderFrame& frame, const CameraMatrices& camera);
  void BuildBeamInstances(const RenderFrame& frame);
  void Clear(const RenderFrame& frame);
  // Draws with the current program, or, given `litFrame`, with the lit program, choosing per
  // batch the variant with or without the fog planes, and one- or two-sided.
  void DrawBatches(std::span<const InstanceBatch> batches, bool frontToBack, const RenderFrame* litFrame = nullptr);
  void DrawBackground(const RenderFrame& frame);
  void DrawOutlines(const RenderFrame& frame);
  void DrawBeams(const RenderFrame& frame);
  void DrawParticles(const RenderFrame& frame);
  void CreateSeaGrid();
  void DrawSea(const RenderFrame& frame);
  void BuildShadowQuads(const RenderFrame& frame);
  void DrawShadows(const RenderFrame& frame);
  void DrawPost(const RenderFrame& frame, const RenderTarget& target);
  void DrawUi(const RenderFrame& frame, const RenderTarget& target);
  void Upload(GLuint buffer, const void* data, size_t bytes, size_t& capacity);
  void CountDraw(long long triangles);
  void CheckErrors();

  TextAtlas atlas_;
  std::vector<std::unique_ptr<GlMesh>> meshes_;
  std::unique_ptr<GlMesh> beamMesh_;
  RenderBatcher batcher_;
  ParticleExpander particles_;
  UiBatcher uiBatcher_;
  std::vector<GpuInstance> beamInstances_;
  std::vector<BillboardParticle> shadowQuads_;
  FrameConstants constants_;

  std::array<std::array<SceneProgram, kProgramVariants>, static_cast<size_t>(ProgramKind::Count)> programs_;
  std::unique_ptr<GlShader> postProgram_;
  std::unique_ptr<GlShader> uiProgram_;

  GLuint instanceBuffer_ = 0;
  GLuint beamBuffer_ = 0;
  GLuint particleBuffer_ = 0;
  GLuint particleCornerBuffer_ = 0;
  GLuint uiBuffer_ = 0;
  GLuint particleVertexArray_ = 0;
  GLuint uiVertexArray_ = 0;
  GLuint emptyVertexArray_ = 0;
  GLuint shadowBuffer_ = 0;
  GLuint shadowVertexArray_ = 0;
  size_t shadowCapacity_ = 0;
  GLuint seaVertexArray_ = 0;
  GLuint seaVertexBuffer_ = 0;
  GLuint seaIndexBuffer_ = 0;
  GLsizei seaSegmentIndexCount_ = 0;  // indices of one wedge of the grid
  GLuint atlasTexture_ = 0;
  size_t instanceCapacity_ = 0;
  size_t beamCapacity_ = 0;
  size_t particleCapacity_ = 0;
  size_t uiCapacity_ = 0;
  std::unique_ptr<GlFramebuffer> sceneFramebuffer_;

  RenderStats stats_;
  int glErrors_ = 0;
  bool shortcuts_ = true;
  bool backgroundHidden_ = false;  // this frame's sea covers every pixel
};

}  // namespace platform
