#include "platform/render/gl/gl_renderer.h"

#if defined(HEXGROVE_HAS_GL)

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/core/log.h"
#include "platform/render/camera_matrices.h"
#include "platform/render/gl/gl_framebuffer.h"
#include "platform/render/gl/gl_mesh.h"
#include "platform/render/gl/gl_shader.h"
#include "platform/render/gl/gl_shader_sources.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/render_frame.h"
#include "platform/ui/draw/font_locator.h"

namespace platform {
namespace {

constexpr float kSaturationEpsilon = 1e-3f;
constexpr float kTwoPi = 2.0f * kPi;
constexpr int kBackgroundKeep = 0;
constexpr int kBackgroundSolid = 1;
constexpr int kBackgroundSky = 2;
// The sea grid: rings from this share of its radius outwards, each this much wider than the last,
// of this many vertices; it reaches this share of the far plane; its waves rise this high.
constexpr float kSeaInnerRadius = 0.0025f;
constexpr float kSeaRingGrowth = 1.045f;
constexpr int kSeaSegments = 112;
constexpr float kSeaFarShare = 0.9f;
constexpr float kSeaWaveHeight = 0.35f;
// The sum of the four wave amplitudes in kSeaVertex: the surface stays within this many wave
// heights (times the wave strength) of the sea level.
constexpr float kSeaWaveReach = 0.4f;
// Share of the sea's radius inside its ring polygon, with room to spare.
constexpr float kSeaInscribedShare = 0.98f;
// World units kept between the lowest wave and what the sea is taken to hide.
constexpr float kSeaHidingMargin = 0.01f;
// Share of the far plane within which the sea counts as covering a pixel, clear of the depth
// buffer's last steps before it.
constexpr float kSeaFarDepthShare = 0.95f;

// Where the sea grid lies for a camera: centre (x, z) and radius. It follows the camera in whole
// steps, so its vertices do not crawl over the waves.
Vec3 SeaPlacement(const CameraView& camera) {
  const float radius = camera.farPlane * kSeaFarShare;
  const float step = radius * kSeaInnerRadius;
  return {std::round(camera.position.x / step) * step, std::round(camera.position.z / step) * step, radius};
}

// The sea is opaque and drawn over the whole disc, so from above every wave it hides what lies
// wholly below the lowest one, as long as the surface is beyond the near plane at every pixel: a
// ray down from the camera meets it at least the camera's height over the highest wave away,
// and its depth is at least that times the cosine of the widest angle in the view.
HidingFloor SeaFloor(const RenderFrame& frame, const CameraMatrices& camera) {
  const SeaSettings& sea = frame.sea;
  const CameraView& view = frame.camera;
  if (!sea.enabled) return {};
  const float reach = kSeaWaveReach * kSeaWaveHeight * std::max(sea.waveStrength, 0.0f);
  const float tanVertical = std::tan(0.5f * view.verticalFovDegrees * kDegToRad);
  const float tanDiagonal = tanVertical * std::sqrt(1.0f + camera.Aspect() * camera.Aspect());
  const float minCos = 1.0f / std::sqrt(1.0f + tanDiagonal * tanDiagonal);
  if ((view.position.y - (sea.level + reach)) * minCos <= view.nearPlane) return {};
  const Vec3 place = SeaPlacement(view);
  return {sea.level - reach - kSeaHidingMargin, Vec2(place.x, place.y), place.z * kSeaInscribedShare};
}

// Whether the sea covers every pixel of the view, so that nothing behind it (the background)
// can show: every corner ray of the view goes down and meets the floor under the lowest wave
// within the sea's disc and well short of the far plane. A ray meets the surface before it
// gets that low; the view's rays lie between its corner rays, and where they meet a horizontal
// plane and how deep that is both lie between the corners' values.
bool SeaCoversView(const CameraView& view, const CameraMatrices& camera, const HidingFloor& floor) {
  if (floor.radius <= 0.0f) return false;
  const float tanVertical = std::tan(0.5f * view.verticalFovDegrees * kDegToRad);
  const float tanHorizontal = tanVertical * camera.Aspect();
  const float drop = view.position.y - floor.height;
  for (const float x : {-1.0f, 1.0f}) {
    for (const float y : {-1.0f, 1.0f}) {
      // Per unit of depth along the view axis.
      const Vec3 ray = view.rotation * Vec3(x * tanHorizontal, y * tanVertical, 1.0f);
      if (ray.y >= 0.0f) return false;
      const float depth = drop / -ray.y;
      if (depth > view.farPlane * kSeaFarDepthShare) return false;
      const Vec2 hit = Vec2(view.position.x, view.position.z) + Vec2(ray.x, ray.z) * depth;
      if (glm::length(hit - floor.center) >= floor.radius) return false;
    }
  }
  return true;
}

// The run of the sea grid's segments (wedges of 1 / kSeaSegments of a turn around `center`, the
// grid's centre) that can show in the view: first segment and count, all of them when the view
// reaches all round. What the view sees of the sea lies in the frustum and within `reach` of the
// sea level; the corners of that solid, seen from the centre from above, bound the wedges it
// touches. A segment's triangles lie within its wedge, as the waves move vertices up and down only.
std::pair<int, int> SeaSegmentsInView(const Mat4& inverseViewProjection, const Vec2& center, float low, float high) {
  constexpr std::pair<int, int> kAll{0, kSeaSegments};
  std::array<Vec3, 8> corners;
  for (int i = 0; i < 8; ++i) {
    const Vec4 clip((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f, 1.0f);
    const Vec4 world = inverseViewProjection * clip;
    corners[static_cast<size_t>(i)] = Vec3(world) / world.w;
  }
  // The solid's corners: the frustum's corners between the two heights, and where its edges cross them.
  std::array<float, 8 + 12 * 2> angles;
  size_t count = 0;
  const auto add = [&](const Vec3& point) {
    angles[count++] = std::atan2(point.z - center.y, point.x - center.x);
    return glm::length(Vec2(point.x, point.z) - center) > 0.0f;
  };
  bool clearOfCenter = true;
  for (const Vec3& corner : corners) {
    if (corner.y >= low && corner.y <= high) clearOfCenter &= add(corner);
  }
  for (int a = 0; a < 8; ++a) {
    for (const int bit : {1, 2, 4}) {
      if (a & bit) continue;
      const Vec3& p = corners[static_cast<size_t>(a)];
      const Vec3& q = corners[static_cast<size_t>(a | bit)];
      for (const float height : {low, high}) {
        if ((p.y - height) * (q.y - height) >= 0.0f) continue;
        clearOfCenter &= add(glm::mix(p, q, (height - p.y) / (q.y - p.y)));
      }
    }
  }
  if (count == 0 || !clearOfCenter) return kAll;
  // The widest empty arc between the corners' directions; when it is under half a turn, the
  // solid reaches round the centre.
  std::sort(angles.begin(), angles.begin() + static_cast<std::ptrdiff_t>(count));
  float widestGap = angles[0] + kTwoPi - angles[count - 1];
  size_t afterGap = 0;
  for (size_t i = 1; i < count; ++i) {
    if (angles[i] - angles[i - 1] > widestGap) {
      widestGap = angles[i] - angles[i - 1];
      afterGap = i;
    }
  }
  if (widestGap <= kPi) return kAll;
  const float from = angles[afterGap];
  const float span = kTwoPi - widestGap;
  const float segmentAngle = kTwoPi / static_cast<float>(kSeaSegments);
  // One segment to spare on either side, for the rounding of the angles.
  const int first = static_cast<int>(std::floor(from / segmentAngle)) - 1;
  const int segments = static_cast<int>(std::ceil(span / segmentAngle)) + 3;
  if (segments >= kSeaSegments) return kAll;
  return {(first % kSeaSegments + kSeaSegments) % kSeaSegments, segments};
}

// The water beam's shape: an open cylinder of radius 1 from y = 0 down to y = -1, scaled per beam.
MeshData BeamCylinder() {
  MeshBuilder builder;
  builder.AddCylinder(Vec3(0.0f, -1.0f, 0.0f), 1.0f, 1.0f, 16, false);
  return builder.Build();
}

// With a buffer bound, the pointer argument of glVertexAttribPointer is read as a byte offset into
// that buffer; this makes the cast.
const void* ByteOffset(size_t bytes) { return reinterpret_cast<const void*>(bytes); }

// Throws before anything else touches GL. The version is compared as major times ten plus minor,
// so desktop GL needs 33 and OpenGL ES needs 30; a desktop 3.2 context is refused although 32 is
// above the ES limit.
void RequireContext() {
  const GLubyte* version = glGetString(GL_VERSION);
  if (!version) throw std::runtime_error("GL renderer: no GL context is current");
  const int needed = gl_api::IsDesktopGl() ? 33 : 30;
  if (gl_api::Version() < needed) {
    throw std::runtime_error(std::string("GL renderer needs OpenGL 3.3 core or OpenGL ES 3.0; the context has ") +
                             reinterpret_cast<const char*>(version));
  }
}

TextAtlas LoadAtlas(const std::string& fontPath) {
  return TextAtlas::FromFile(fontPath.empty() ? FontLocator::FindDefault() : fontPath);
}

// Sends red, green and blue times `scale` and drops alpha. A location of -1 is ignored by GL, so
// callers need not check whether the program has the uniform.
void SetColor3(GLint location, const Color& color, float scale = 1.0f) {
  glUniform3f(location, color.r * scale, color.g * scale, color.b * scale);
}

// Colour over, and the target's alpha kept opaque where it was.
void EnableBlend() {
  glEnable(GL_BLEND);
  // Alpha has factors of its own: a source alpha of 0.5 over an opaque pixel gives 0.5 + 1 × 0.5 =
  // 1. With the colour factors it would be 0.25 + 0.5 = 0.75, and the target would turn partly
  // see-through.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace

GlRenderer::GlRenderer(const std::string& fontPath)
    : atlas_((RequireContext(), LoadAtlas(fontPath))), uiBatcher_(&atlas_) {
  namespace src = gl_shader_source;
  // The variants without fog planes are built now, so a shader fault shows at construction.
  for (int kind = 0; kind < static_cast<int>(ProgramKind::Count); ++kind) Program(static_cast<ProgramKind>(kind), 0);
  postProgram_ = std::make_unique<GlShader>("post", src::kFullscreenVertex, src::kPostFragment);
  uiProgram_ = std::make_unique<GlShader>("ui", src::kUiVertex, src::kUiFragment);
  CreateStaticBuffers();
  CreateSeaGrid();
  beamMesh_ = std::make_unique<GlMesh>(BeamCylinder());
  CheckErrors();
}

GlRenderer::~GlRenderer() {
  meshes_.clear();
  beamMesh_.reset();
  sceneFramebuffer_.reset();
  const GLuint buffers[] = {instanceBuffer_, beamBuffer_, particleBuffer_, particleCornerBuffer_, uiBuffer_,
                            shadowBuffer_, seaVertexBuffer_, seaIndexBuffer_};
  glDeleteBuffers(static_cast<GLsizei>(std::size(buffers)), buffers);
  const GLuint arrays[] = {particleVertexArray_, uiVertexArray_, emptyVertexArray_, shadowVertexArray_,
                           seaVertexArray_};
  glDeleteVertexArrays(static_cast<GLsizei>(std::size(arrays)), arrays);
  glDeleteTextures(1, &atlasTexture_);
}

GlRenderer::SceneProgram& GlRenderer::Program(ProgramKind kind, int fogPlanes) {
  // Outlines and particles never show fog planes; they have one variant only.
  if (kind == ProgramKind::Flat || kind == ProgramKind::Particle || kind == ProgramKind::Shadow ||
      kind == ProgramKind::Sea) {
    fogPlanes = 0;
  }
  SceneProgram& program = programs_[static_cast<size_t>(kind)][static_cast<size_t>(fogPlanes)];
  if (program.shader) return program;
  namespace src = gl_shader_source;
  std::string defines = "#define FOG_PLANES " + std::to_string(fogPlanes) + "\n";
  const char* vertex = src::kMeshVertex;
  const char* fragment = src::kMeshFragment;
  const char* name = "lit mesh";
  switch (kind) {
    case ProgramKind::Lit: break;
    case ProgramKind::LitTwoSided: name = "two-sided lit mesh"; defines += "#define TWO_SIDED 1\n"; break;
    case ProgramKind::Flat: name = "flat mesh"; defines += "#define FLAT 1\n#define INFLATE 1\n"; break;
    case ProgramKind::Water: name = "water"; defines += "#define WATER 1\n"; break;
    case ProgramKind::Background: name = "background"; vertex = src::kFullscreenVertex; fragment = src::kBackgroundFragment; break;
    case ProgramKind::Particle: name = "particle"; vertex = src::kParticleVertex; fragment = src::kParticleFragment; break;
    case ProgramKind::Shadow: name = "shadow"; vertex = src::kShadowVertex; fragment = src::kShadowFragment; break;
    case ProgramKind::Sea: name = "sea"; vertex = src::kSeaVertex; fragment = src::kSeaFragment; break;
    case ProgramKind::Count: break;
  }
  program.shader = std::make_unique<GlShader>(name, vertex, std::string(src::kSceneCommon) + fragment, defines);
  const GlShader& s = *program.shader;
  program.uniforms = {s.Uniform("uViewProjection"), s.Uniform("uInflate"), s.Uniform("uFlatColor"),
                      s.Uniform("uToLight"), s.Uniform("uLightColor"), s.Uniform("uAmbient"),
                      s.Uniform("uTime"), s.Uniform("uCameraPosition"), s.Uniform("uCameraForward"),
                      s.Uniform("uFog"), s.Uniform("uFogPlaneShape"), s.Uniform("uFogPlaneHalfSize"),
                      s.Uniform("uFogPlaneColor"), s.Uniform("uInverseViewProjection"),
                      s.Uniform("uBackgroundKind"), s.Uniform("uSolid"), s.Uniform("uZenith"),
                      s.Uniform("uHorizon"), s.Uniform("uGround"), s.Uniform("uCameraRight"),
                      s.Uniform("uCameraUp"), s.Uniform("uSea"), s.Uniform("uSeaPlace"), s.Uniform("uSeaDeep"),
                      s.Uniform("uSeaShallow"), s.Uniform("uSeaSkyLow"), s.Uniform("uSeaSkyHigh"),
                      s.Uniform("uSeaToLight")};
  return program;
}

// Creates the buffers and vertex arrays that live as long as the renderer, and the glyph texture.
// A vertex array remembers which buffer was bound when each attribute pointer was set, so the
// order of binding below matters. Upload later replaces a buffer's storage but keeps its name, so
// these layouts never need setting again.
void GlRenderer::CreateStaticBuffers() {
  GLuint buffers[6];
  glGenBuffers(6, buffers);
  instanceBuffer_ = buffers[0];
  beamBuffer_ = buffers[1];
  particleBuffer_ = buffers[2];
  particleCornerBuffer_ = buffers[3];
  uiBuffer_ = buffers[4];
  shadowBuffer_ = buffers[5];
  GLuint arrays[4];
  glGenVertexArrays(4, arrays);
  particleVertexArray_ = arrays[0];
  uiVertexArray_ = arrays[1];
  // Has no attributes at all. The full-screen passes bind it because a core profile context
  // refuses to draw without a vertex array.
  emptyVertexArray_ = arrays[2];
  shadowVertexArray_ = arrays[3];

  // Particles: a static square of two triangles, and per instance the centre+size and colour.
  static constexpr float kCorners[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f,
                                       -0.5f, -0.5f, 0.5f, 0.5f,  -0.5f, 0.5f};
  glBindVertexArray(particleVertexArray_);
  glBindBuffer(GL_ARRAY_BUFFER, particleCornerBuffer_);
  glBufferData(GL_ARRAY_BUFFER, sizeof kCorners, kCorners, GL_STATIC_DRAW);
  // Ground shadows use the same layout from a buffer of their own.
  for (const auto& [array, instances] : {std::pair{particleVertexArray_, particleBuffer_},
                                        std::pair{shadowVertexArray_, shadowBuffer_}}) {
    glBindVertexArray(array);
    glBindBuffer(GL_ARRAY_BUFFER, particleCornerBuffer_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, instances);
    glEnableVertexAttribArray(1);
    // Four floats are read from `position` onwards, so the size has to follow the three position
    // floats directly in BillboardParticle.
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(BillboardParticle),
                          ByteOffset(offsetof(BillboardParticle, position)));
    // A divisor of 1 advances this attribute once per instance. The corners at location 0 keep the
    // default of 0 and advance per vertex, so six corners are reused for each square.
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(BillboardParticle),
                          ByteOffset(offsetof(BillboardParticle, color)));
    glVertexAttribDivisor(2, 1);
  }

  glBindVertexArray(uiVertexArray_);
  glBindBuffer(GL_ARRAY_BUFFER, uiBuffer_);
  const auto floats = [](GLuint location, GLint size, size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, sizeof(UiVertex), ByteOffset(offset));
  };
  floats(0, 2, offsetof(UiVertex, position));
  floats(1, 2, offsetof(UiVertex, local));
  floats(2, 4, offsetof(UiVertex, shape));
  floats(3, 1, offsetof(UiVertex, kind));
  glEnableVertexAttribArray(4);
  // The two colours are packed as four bytes and normalised on reading, so 255 arrives in the
  // shader as 1.0.
  glVertexAttribPointer(4, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UiVertex), ByteOffset(offsetof(UiVertex, fill)));
  glEnableVertexAttribArray(5);
  glVertexAttribPointer(5, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UiVertex), ByteOffset(offsetof(UiVertex, stroke)));
  glBindVertexArray(0);

  glGenTextures(1, &atlasTexture_);
  glBindTexture(GL_TEXTURE_2D, atlasTexture_);
  // The atlas rows are tightly packed single bytes. With the default alignment of 4, a width of
  // 510 would be read as 512 bytes a row and the glyphs would come out slanted.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas_.Width(), atlas_.Height(), 0, GL_RED, GL_UNSIGNED_BYTE,
               atlas_.Pixels().data());
  // Only level 0 is uploaded, and the default minifying filter expects mipmaps; without this
  // setting the texture would be incomplete and could not be sampled.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
}

// The id is the index in meshes_, and the batcher is told the same number. DrawBatches indexes
// meshes_ with the ids found in the batches, so the two must stay in step; meshes are only ever
// appended.
MeshId GlRenderer::AddMesh(const MeshData& mesh) {
  meshes_.push_back(std::make_unique<GlMesh>(mesh));
  const MeshId id = static_cast<MeshId>(meshes_.size() - 1);
  batcher_.SetMesh(id, mesh);
  return id;
}

// Fills a buffer with this frame's data and leaves it bound to GL_ARRAY_BUFFER. `capacity` belongs
// to that one buffer and never shrinks: 1000 bytes against a capacity of 800 raise it to 1500, and
// a following 1200 bytes leave it there. Empty data still gets 16 bytes of storage.
void GlRenderer::Upload(GLuint buffer, const void* data, size_t bytes, size_t& capacity) {
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  if (bytes > capacity) capacity = bytes + bytes / 2;
  // Fresh storage each frame (orphaning), so the driver need not wait for the previous frame.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(std::max<size_t>(capacity, 16)), nullptr, GL_STREAM_DRAW);
  if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

// Draws that produced no triangles are left out of both counts.
void GlRenderer::CountDraw(long long triangles) {
  if (triangles <= 0) return;
  ++stats_.drawCalls;
  stats_.triangles += triangles;
}

void GlRenderer::PrepareSceneFramebuffer(int width, int height) {
  if (sceneFramebuffer_ && sceneFramebuffer_->Width() == width && sceneFramebuffer_->Height() == height) return;
  // The old framebuffer goes first, so two full-size ones never exist together. Should creating
  // the new one throw, the pointer stays null and the next frame tries again.
  sceneFramebuffer_.reset();
  sceneFramebuffer_ = std::make_unique<GlFramebuffer>(width, height);
}

void GlRenderer::GatherFrameConstants(const RenderFrame& frame, const CameraMatrices& camera) {
  FrameConstants& c = constants_;
  c.viewProjection = camera.ViewProjection();
  c.inverseViewProjection = glm::inverse(camera.ViewProjection());
  c.cameraForward = frame.camera.rotation * math::kForward;
  const FogSettings& fog = frame.fog;
  c.fog = Vec4(fog.color.r, fog.color.g, fog.color.b, fog.enabled ? std::max(fog.density, 0.0f) : 0.0f);
  c.fogPlaneCount = 0;
  for (const VerticalFogPlane& plane : frame.fogPlanes) {
    if (c.fogPlaneCount == gl_shader_source::kMaxFogPlanes) break;
    const size_t i = static_cast<size_t>(c.fogPlaneCount++);
    c.fogPlaneShape[i] = Vec4(plane.center.x, plane.center.y, plane.center.z, plane.intersectionThreshold);
    c.fogPlaneHalfSize[i] = glm::max(plane.size * 0.5f, Vec2(0.0f));
    c.fogPlaneColor[i] = Vec4(plane.color.r, plane.color.g, plane.color.b, math::Clamp01(plane.color.a));
    c.fogPlaneHeight[i] = plane.center.y;
  }
}

const GlRenderer::SceneProgram& GlRenderer::UseSceneProgram(ProgramKind kind, const RenderFrame& frame,
                                                            bool withFogPlanes) {
  const SceneProgram& program = Program(kind, withFogPlanes ? constants_.fogPlaneCount : 0);
  const SceneUniforms& u = program.uniforms;
  const FrameConstants& c = constants_;
  program.shader->Use();
  glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, &c.viewProjection[0][0]);
  glUniformMatrix4fv(u.inverseViewProjection, 1, GL_FALSE, &c.inverseViewProjection[0][0]);
  glUniform1f(u.inflate, 0.0f);
  glUniform3fv(u.cameraPosition, 1, &frame.camera.position[0]);
  glUniform3fv(u.cameraForward, 1, &c.cameraForward[0]);
  const Vec3 toLight = -math::NormalizedOrZero(frame.sun.direction);
  glUniform3fv(u.toLight, 1, &toLight[0]);
  SetColor3(u.lightColor, frame.sun.color, frame.sun.intensity);
  SetColor3(u.ambient, frame.ambient.color, frame.ambient.intensity);
  glUniform1f(u.time, frame.timeSeconds);
  glUniform4fv(u.fog, 1, &c.fog[0]);
  if (c.fogPlaneCount > 0 && u.fogPlaneShape >= 0) {
    glUniform4fv(u.fogPlaneShape, c.fogPlaneCount, &c.fogPlaneShape[0][0]);
    glUniform2fv(u.fogPlaneHalfSize, c.fogPlaneCount, &c.fogPlaneHalfSize[0][0]);
    glUniform4fv(u.fogPlaneColor, c.fogPlaneCount, &c.fogPlaneColor[0][0]);
  }
  return program;
}

void GlRenderer::BuildBeamInstances(const RenderFrame& frame) {
  beamInstances_.clear();
  for (const WaterBeam& beam : frame.beams) {
    const float length = beam.nozzle.y - beam.groundHeight;
    const float alpha = beam.color.a * math::Clamp01(beam.fade);
    // Beams that would be invisible are dropped here, and so are nozzles at or below the ground,
    // whose negative length would turn the mesh upside down.
    if (length <= 0.0f || beam.radius <= 0.0f || alpha <= 0.0f) continue;
    GpuInstance& instance = beamInstances_.emplace_back();
    // The scale acts first and the move second, so the nozzle position is not scaled. A nozzle at
    // height 5 over ground at 1 with radius 0.2 gives a scale of (0.2, 4, 0.2) placed at the
    // nozzle.
    instance.world = glm::scale(glm::translate(Mat4(1.0f), beam.nozzle), Vec3(beam.radius, length, beam.radius));
    instance.color = Vec4(beam.color.r, beam.color.g, beam.color.b, alpha);
  }
}

void GlRenderer::Render(const RenderFrame& frame, const RenderTarget& target) {
  stats_ = {};
  if (target.width <= 0 || target.height <= 0) return;
  const CameraMatrices camera(frame.camera, target.width, target.height);
  GatherFrameConstants(frame, camera);

  // Meshes wholly on the camera's side of every fog plane are drawn without the planes' shading.
  const HorizontalPlanes fogPlanes{frame.camera.position.y,
                                   std::span<const float>(constants_.fogPlaneHeight.data(),
                                                          static_cast<size_t>(constants_.fogPlaneCount))};
  const HidingFloor seaFloor = SeaFloor(frame, camera);
  batcher_.Build(frame.meshes, camera.ViewProjection(), true, fogPlanes, seaFloor);
  backgroundHidden_ = shortcuts_ && SeaCoversView(frame.camera, camera, seaFloor);
  stats_.instancesDrawn = batcher_.VisibleCount();
  stats_.instancesCulled = batcher_.CulledCount();
  stats_.unknownMeshes = batcher_.UnknownMeshCount();
  BuildBeamInstances(frame);
  const std::vector<BillboardParticle>& particles = particles_.Expand(frame.particles);
  stats_.particles = static_cast<int>(particles.size());
  Upload(instanceBuffer_, batcher_.Instances().data(), batcher_.Instances().size() * sizeof(GpuInstance),
         instanceCapacity_);
  Upload(beamBuffer_, beamInstances_.data(), beamInstances_.size() * sizeof(GpuInstance), beamCapacity_);
  Upload(particleBuffer_, particles.data(), particles.size() * sizeof(BillboardParticle), particleCapacity_);
  BuildShadowQuads(frame);
  Upload(shadowBuffer_, shadowQuads_.data(), shadowQuads_.size() * sizeof(BillboardParticle), shadowCapacity_);

  // The saturation pass reads the scene back, so then the scene is drawn into a texture.
  const bool throughTexture = std::abs(frame.post.saturation - 1.0f) > kSaturationEpsilon;
  GLuint sceneTarget = target.framebuffer;
  if (throughTexture) {
    PrepareSceneFramebuffer(target.width, target.height);
    sceneTarget = sceneFramebuffer_->Id();
  }
  glBindFramebuffer(GL_FRAMEBUFFER, sceneTarget);
  glViewport(0, 0, target.width, target.height);
  Clear(frame);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glFrontFace(GL_CW);  // the mirrored view turns outward faces clockwise on screen
  glCullFace(GL_BACK);
  DrawBatches(batcher_.OpaqueBatches(), true, &frame);
  DrawSea(frame);
  DrawBackground(frame);
  DrawShadows(frame);
  DrawOutlines(frame);

  // Blended things: tested against the depth, not writing it.
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  EnableBlend();
  DrawBatches(batcher_.TransparentBatches(), false, &frame);
  DrawBeams(frame);
  DrawParticles(frame);
  glDepthMask(GL_TRUE);

  if (throughTexture) DrawPost(frame, target);
  DrawUi(frame, target);
  glBindVertexArray(0);
  CheckErrors();
}

void GlRenderer::Clear(const RenderFrame& frame) {
  const CameraView& view = frame.camera;
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glStencilMask(0xFF);
  glClearStencil(0);
  GLbitfield bits = GL_STENCIL_BUFFER_BIT;
  if (view.clearMode != ClearMode::Nothing) bits |= GL_DEPTH_BUFFER_BIT;
  // Where the sea covers the whole view, every pixel is drawn over opaquely (by the sea or what
  // stands in front of it), so clearing the colour first would only cost a pass over the picture.
  const bool clearsColor = view.clearMode == ClearMode::SolidColor || view.clearMode == ClearMode::Sky;
  if (clearsColor && !backgroundHidden_) {
    glClearColor(view.background.r, view.background.g, view.background.b, view.background.a);
    bits |= GL_COLOR_BUFFER_BIT;
  }
  glClear(bits);
}

void GlRenderer::DrawBatches(std::span<const InstanceBatch> batches, bool frontToBack, const RenderFrame* litFrame) {
  // Opaque batches go in reverse mesh order: meshes registered later (what stands on the ground)
  // before the earlier ones under them, so the depth test spares their hidden pixels.
  // Culled meshes show only their front faces, so they take the program that shades only those.
  int boundVariant = -1;  // bit 0: with the fog planes; bit 1: two-sided
  for (size_t k = 0; k < batches.size(); ++k) {
    const InstanceBatch& batch = batches[frontToBack ? batches.size() - 1 - k : k];
    const GlMesh& mesh = *meshes_[batch.mesh];
    const bool withPlanes = batch.acrossPlanes || !shortcuts_;
    const int variant = (withPlanes ? 1 : 0) | (mesh.DoubleSided() ? 2 : 0);
    if (litFrame && variant != boundVariant) {
      UseSceneProgram(mesh.DoubleSided() ? ProgramKind::LitTwoSided : ProgramKind::Lit, *litFrame, withPlanes);
      boundVariant = variant;
    }
    if (litFrame && withPlanes && constants_.fogPlaneCount > 0) ++stats_.fogPlaneBatches;
    if (mesh.DoubleSided()) glDisable(GL_CULL_FACE);
    else glEnable(GL_CULL_FACE);
    mesh.Bind();
    mesh.AttachInstances(instanceBuffer_, batch.first * sizeof(GpuInstance));
    CountDraw(mesh.Draw(batch.slot, static_cast<int>(batch.count)));
  }
}

void GlRenderer::DrawBackground(const RenderFrame& frame) {
  const ClearMode mode = frame.camera.clearMode;
  const bool clearsColor = mode == ClearMode::Sky || mode == ClearMode::SolidColor;
  if (mode != ClearMode::Sky && constants_.fogPlaneCount == 0) return;
  if (backgroundHidden_) return;
  // At the far plane with a less-or-equal test: only pixels no geometry covered.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  if (clearsColor) glDisable(GL_BLEND);
  else EnableBlend();
  const SceneUniforms& u = UseSceneProgram(ProgramKind::Background, frame).uniforms;
  glUniform1i(u.backgroundKind, mode == ClearMode::Sky ? kBackgroundSky : clearsColor ? kBackgroundSolid : kBackgroundKeep);
  SetColor3(u.solid, frame.camera.background);
  SetColor3(u.zenith, frame.camera.sky.zenith);
  SetColor3(u.horizon, frame.camera.sky.horizon);
  SetColor3(u.ground, frame.camera.sky.ground);
  glBindVertexArray(emptyVertexArray_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  CountDraw(1);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
}

// Works in two passes over the same batches and relies on the less-or-equal depth test set earlier
// and on the stencil cleared at the start of the frame.
void GlRenderer::DrawOutlines(const RenderFrame& frame) {
  const std::span<const InstanceBatch> outlined = batcher_.OutlineBatches();
  if (outlined.empty() || frame.outline.width <= 0.0f) return;
  const SceneUniforms& u = UseSceneProgram(ProgramKind::Flat, frame).uniforms;
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_STENCIL_TEST);
  // 1. Mark where the outlined meshes show.
  glStencilFunc(GL_ALWAYS, 1, 0xFF);
  // The mark is written only where the depth test passes, so parts hidden behind other things stay
  // unmarked. Less-or-equal matters here: the meshes' own surfaces may already be in the depth
  // buffer at the same depth.
  glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
  glStencilMask(0xFF);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  glDepthMask(GL_FALSE);
  DrawBatches(outlined, false);
  // 2. A shell inflated along the smoothed normals, drawn only outside the mark.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glStencilFunc(GL_NOTEQUAL, 1, 0xFF);
  // Stops writes only; the comparison uses the mask given to glStencilFunc. The shell therefore
  // tests the mark without changing it.
  glStencilMask(0x00);
  const Color& color = frame.outline.color;
  glUniform4f(u.flatColor, color.r, color.g, color.b, color.a);
  glUniform1f(u.inflate, frame.outline.width);
  EnableBlend();
  glDisable(GL_CULL_FACE);
  for (const InstanceBatch& batch : outlined) {
    const GlMesh& mesh = *meshes_[batch.mesh];
    mesh.Bind();
    mesh.AttachInstances(instanceBuffer_, batch.first * sizeof(GpuInstance));
    CountDraw(mesh.Draw(-1, static_cast<int>(batch.count)));
  }
  glDisable(GL_BLEND);
  glStencilMask(0xFF);
  glDisable(GL_STENCIL_TEST);
  glDepthMask(GL_TRUE);
}

void GlRenderer::DrawBeams(const RenderFrame& frame) {
  if (beamInstances_.empty()) return;
  UseSceneProgram(ProgramKind::Water, frame);
  // Both sides: seen from above, the near wall of the column shows its inside.
  glDisable(GL_CULL_FACE);
  const GlMesh& beam = *beamMesh_;
  beam.Bind();
  beam.AttachInstances(beamBuffer_, 0);
  CountDraw(beam.Draw(-1, static_cast<int>(beamInstances_.size())));
}

void GlRenderer::DrawParticles(const RenderFrame& frame) {
  // The count comes from the expansion Render has just uploaded, so it matches the contents of
  // particleBuffer_.
  const size_t count = particles_.Particles().size();
  if (count == 0) return;
  glDisable(GL_CULL_FACE);
  const SceneUniforms& u = UseSceneProgram(ProgramKind::Particle, frame).uniforms;
  // The camera's own axes span the squares, which keeps them facing the viewer however the camera
  // turns.
  const Vec3 right = frame.camera.rotation * math::kRight;
  const Vec3 up = frame.camera.rotation * math::kUp;
  glUniform3fv(u.cameraRight, 1, &right[0]);
  glUniform3fv(u.cameraUp, 1, &up[0]);
  glBindVertexArray(particleVertexArray_);
  glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(count));
  CountDraw(static_cast<long long>(count) * 2);
}

void GlRenderer::CreateSeaGrid() {
  // Rings around the centre, spaced in proportion to their radius (fine near the viewer, coarse
  // out at the horizon), each of kSeaSegments vertices, joined into quads.
  std::vector<float> positions;
  std::vector<uint32_t> indices;
  int rings = 0;
  for (float r = kSeaInnerRadius; r < 1.0f; r *= kSeaRingGrowth) ++rings;
  rings += 1;
  positions.reserve(static_cast<size_t>(rings + 1) * kSeaSegments * 2);
  positions.push_back(0.0f);
  positions.push_back(0.0f);
  float r = kSeaInnerRadius;
  for (int ring = 0; ring < rings; ++ring, r = std::min(r * kSeaRingGrowth, 1.0f)) {
    for (int k = 0; k < kSeaSegments; ++k) {
      const float angle = 6.2831853f * static_cast<float>(k) / static_cast<float>(kSeaSegments);
      positions.push_back(r * std::cos(angle));
      positions.push_back(r * std::sin(angle));
    }
  }
  const auto vertex = [](int ring, int k) { return static_cast<uint32_t>(1 + ring * kSeaSegments + k % kSeaSegments); };
  // Segment by segment, from the centre outwards, and twice round, so that any run of
  // neighbouring segments (the part in view) is one range of indices.
  for (int turn = 0; turn < 2; ++turn) {
    for (int k = 0; k < kSeaSegments; ++k) {
      indices.insert(indices.end(), {0u, vertex(0, k + 1), vertex(0, k)});
      for (int ring = 0; ring + 1 < rings; ++ring) {
        const uint32_t a = vertex(ring, k), b = vertex(ring, k + 1), c = vertex(ring + 1, k), d = vertex(ring + 1, k + 1);
        indices.insert(indices.end(), {a, b, c, b, d, c});
      }
    }
  }
  GLuint buffers[2];
  glGenBuffers(2, buffers);
  seaVertexBuffer_ = buffers[0];
  seaIndexBuffer_ = buffers[1];
  glGenVertexArrays(1, &seaVertexArray_);
  glBindVertexArray(seaVertexArray_);
  glBindBuffer(GL_ARRAY_BUFFER, seaVertexBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(positions.size() * sizeof(float)), positions.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, seaIndexBuffer_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
               GL_STATIC_DRAW);
  glBindVertexArray(0);
  seaSegmentIndexCount_ = static_cast<GLsizei>(indices.size() / (2 * kSeaSegments));
}

void GlRenderer::DrawSea(const RenderFrame& frame) {
  const SeaSettings& sea = frame.sea;
  if (!sea.enabled || frame.camera.position.y <= sea.level) return;
  // Behind every opaque thing, so the depth test spares the pixels they cover.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  const SceneUniforms& u = UseSceneProgram(ProgramKind::Sea, frame).uniforms;
  glUniform4f(u.sea, sea.level, std::max(sea.waveStrength, 0.0f), frame.timeSeconds, kSeaWaveHeight);
  const Vec3 place = SeaPlacement(frame.camera);
  glUniform3f(u.seaPlace, place.x, place.y, place.z);
  SetColor3(u.seaDeep, sea.deep);
  SetColor3(u.seaShallow, sea.shallow);
  // The mirrored sky: the gradient's colours, or the flat background where there is no sky.
  const bool sky = frame.camera.clearMode == ClearMode::Sky;
  SetColor3(u.seaSkyLow, sky ? frame.camera.sky.horizon : frame.camera.background);
  SetColor3(u.seaSkyHigh, sky ? frame.camera.sky.zenith : frame.camera.background);
  const Vec3 toLight = -math::NormalizedOrZero(frame.sun.direction);
  glUniform3fv(u.seaToLight, 1, &toLight[0]);
  // Only the segments in view: the grid reaches all round the camera, most of it behind it.
  std::pair<int, int> segments{0, kSeaSegments};
  if (shortcuts_) {
    segments = SeaSegmentsInView(constants_.inverseViewProjection, Vec2(place.x, place.y),
                                 sea.level - kSeaWaveReach * kSeaWaveHeight * std::max(sea.waveStrength, 0.0f),
                                 sea.level + kSeaWaveReach * kSeaWaveHeight * std::max(sea.waveStrength, 0.0f));
  }
  const GLsizei indexCount = seaSegmentIndexCount_ * segments.second;
  glBindVertexArray(seaVertexArray_);
  glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT,
                 ByteOffset(static_cast<size_t>(seaSegmentIndexCount_) * static_cast<size_t>(segments.first) * sizeof(uint32_t)));
  CountDraw(indexCount / 3);
}

// Shadows borrow the particle struct so that both share one vertex layout: black, with the
// darkness as alpha, where 1.4 is cut to 1. Those without radius or darkness are skipped.
void GlRenderer::BuildShadowQuads(const RenderFrame& frame) {
  shadowQuads_.clear();
  for (const GroundShadow& shadow : frame.shadows) {
    if (shadow.radius <= 0.0f || shadow.darkness <= 0.0f) continue;
    BillboardParticle& quad = shadowQuads_.emplace_back();
    quad.position = shadow.center;
    quad.size = shadow.radius;
    quad.color = Vec4(0.0f, 0.0f, 0.0f, math::Clamp01(shadow.darkness));
  }
}

void GlRenderer::DrawShadows(const RenderFrame& frame) {
  if (shadowQuads_.empty()) return;
  // Over the ground and the sea, under everything standing on them: tested, not written.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  EnableBlend();
  UseSceneProgram(ProgramKind::Shadow, frame);
  glBindVertexArray(shadowVertexArray_);
  glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(shadowQuads_.size()));
  CountDraw(static_cast<long long>(shadowQuads_.size()) * 2);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
}

void GlRenderer::DrawPost(const RenderFrame& frame, const RenderTarget& target) {
  // The real target is bound before the scene texture is sampled, because reading a texture that
  // is attached to the current framebuffer is undefined.
  glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
  glViewport(0, 0, target.width, target.height);
  // The covering triangle must reach every pixel, whatever depth the target holds from before.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  postProgram_->Use();
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, sceneFramebuffer_->ColorTexture());
  glUniform1i(postProgram_->Uniform("uScene"), 0);
  glUniform1f(postProgram_->Uniform("uSaturation"), std::max(frame.post.saturation, 0.0f));
  glBindVertexArray(emptyVertexArray_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  CountDraw(1);
  // Released so that the next frame does not draw into a texture that is still bound for reading.
  glBindTexture(GL_TEXTURE_2D, 0);
}

void GlRenderer::DrawUi(const RenderFrame& frame, const RenderTarget& target) {
  const std::vector<UiVertex>& vertices = uiBatcher_.Build(frame.ui);
  // Recorded before the early return, so a frame without UI reports 0.
  stats_.uiVertices = static_cast<int>(vertices.size());
  if (vertices.empty()) return;
  Upload(uiBuffer_, vertices.data(), vertices.size() * sizeof(UiVertex), uiCapacity_);
  // The UI goes on top of everything, with its vertices in the order the batcher gave them, so
  // later ones cover earlier ones.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  EnableBlend();
  uiProgram_->Use();
  glUniform2f(uiProgram_->Uniform("uViewportSize"), static_cast<float>(target.width), static_cast<float>(target.height));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, atlasTexture_);
  glUniform1i(uiProgram_->Uniform("uAtlas"), 0);
  glBindVertexArray(uiVertexArray_);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
  CountDraw(static_cast<long long>(vertices.size() / 3));
  glDisable(GL_BLEND);
}

// glGetError hands out one recorded error per call, so it is asked until none is left; otherwise
// the remainder would surface after a later frame.
void GlRenderer::CheckErrors() {
  for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) {
    ++glErrors_;
    char text[64];
    std::snprintf(text, sizeof text, "GL renderer: GL error 0x%04X", error);
    Log::Error(text);
  }
}

}  // namespace platform

#endif
