#pragma once

// GLSL bodies of the back end's programs, written to the common subset of GLSL 3.30 core and
// GLSL ES 3.00 (the version line and any defines are added by GlShader).
namespace platform::gl_shader_source {

inline constexpr int kMaxFogPlanes = 4;

// Mesh vertex stage. Lit meshes get their light (ambient, diffuse and a highlight) and the
// distance fog per vertex: the tiles are flat faces, where that is exact, and the fragment stage
// is what the software rasteriser pays for. TWO_SIDED shades the back of the faces too (meshes
// drawn without culling); WATER keeps what the beam's fragments need; FLAT needs nothing;
// INFLATE moves vertices out along the smoothed normals (the outline shell).
inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 aTint;
layout(location = 3) in vec3 aOutlineNormal;
layout(location = 4) in vec4 aWorld0;
layout(location = 5) in vec4 aWorld1;
layout(location = 6) in vec4 aWorld2;
layout(location = 7) in vec4 aWorld3;
layout(location = 8) in vec4 aColor;
layout(location = 9) in vec4 aParams;

uniform mat4 uViewProjection;
uniform float uInflate;
uniform vec3 uCameraPosition;
uniform vec4 uFog;  // rgb, density (0 = off)
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;

#if defined(WATER) || FOG_PLANES > 0
out vec3 vWorldPosition;
#endif
#ifdef WATER
out vec3 vNormal;
out vec3 vLocal;
out vec4 vColor;
#endif
#if !defined(FLAT)
out float vFogVisibility;
#endif
#if !defined(FLAT) && !defined(WATER)
out vec3 vFront;  // shaded colour of the side the normal points out of
#ifdef TWO_SIDED
out vec3 vBack;   // … and of the other side
#endif
out float vAlpha;
#endif

vec3 Shade(vec3 n, vec3 base, vec3 toCamera, float gloss, float emission) {
  vec3 light = uAmbient * (0.8 + 0.2 * n.y) + uLightColor * max(dot(n, uToLight), 0.0) + emission;
  vec3 color = base * light;
  if (gloss > 0.0) {
    float g = min(gloss, 1.0);
    vec3 halfway = normalize(uToLight + toCamera);
    color += uLightColor * (pow(max(dot(n, halfway), 0.0), mix(8.0, 96.0, g)) * g * 0.6);
  }
  return color;
}

void main() {
  mat4 world = mat4(aWorld0, aWorld1, aWorld2, aWorld3);
  mat3 linear = mat3(world);
  // Normals go through the inverse transpose; for rotation times scale that is the matrix
  // itself with each axis divided by its squared length.
  vec3 axisScale2 = vec3(dot(linear[0], linear[0]), dot(linear[1], linear[1]), dot(linear[2], linear[2]));
  vec4 worldPosition = world * vec4(aPosition, 1.0);
#ifdef INFLATE
  worldPosition.xyz += normalize(linear * (aOutlineNormal / axisScale2)) * uInflate;
#endif
  gl_Position = uViewProjection * worldPosition;
#if defined(WATER) || FOG_PLANES > 0
  vWorldPosition = worldPosition.xyz;
#endif
#if !defined(FLAT)
  vec3 n = normalize(linear * (aNormal / axisScale2));
  float fogDistance = uFog.w * distance(uCameraPosition, worldPosition.xyz);
  vFogVisibility = uFog.w > 0.0 ? exp(-fogDistance * fogDistance) : 1.0;
#endif
#ifdef WATER
  vNormal = n;
  vLocal = aPosition;
  vColor = aColor;
#elif !defined(FLAT)
  vec3 toCamera = normalize(uCameraPosition - worldPosition.xyz);
  vec3 base = aColor.rgb * aTint;
  vFront = Shade(n, base, toCamera, aParams.x, aParams.y);
#ifdef TWO_SIDED
  vBack = Shade(-n, base, toCamera, aParams.x, aParams.y);
#endif
  vAlpha = aColor.a;
#endif
}
)";

// Shared by the scene's fragment stages: distance fog and the horizontal fog planes. Programs
// are built per number of fog planes (FOG_PLANES, 0 to kMaxFogPlanes), so the loop unrolls and
// a frame without planes pays nothing for them.
inline constexpr const char* kSceneCommon = R"(
uniform vec3 uCameraPosition;
uniform vec3 uCameraForward;
uniform vec4 uFog;  // rgb, density (0 = off)
#if FOG_PLANES > 0
uniform vec4 uFogPlaneShape[FOG_PLANES];     // centre x, height, centre z, threshold
uniform vec2 uFogPlaneHalfSize[FOG_PLANES];
uniform vec4 uFogPlaneColor[FOG_PLANES];
#endif

vec3 ApplyFog(vec3 color, float distance) {
  if (uFog.w <= 0.0) return color;
  float d = uFog.w * distance;
  return mix(uFog.rgb, color, exp(-d * d));
}

// Blends the fog planes that lie between the camera and `target` over `color`. A plane shows in
// full where the surface behind it is at least its threshold deeper, and fades out toward the
// line where it meets the surface; against the background it is always in full.
vec4 ApplyFogPlanes(vec4 color, vec3 target, bool background) {
#if FOG_PLANES > 0
  for (int i = 0; i < FOG_PLANES; ++i) {
    vec4 shape = uFogPlaneShape[i];
    float fromCamera = uCameraPosition.y - shape.y;
    float fromTarget = target.y - shape.y;
    if (fromCamera * fromTarget < 0.0) {  // the plane lies in between
      float f = fromCamera / (fromCamera - fromTarget);
      vec3 crossing = mix(uCameraPosition, target, f);
      if (all(lessThanEqual(abs(crossing.xz - shape.xz), uFogPlaneHalfSize[i]))) {
        float soft = 1.0;
        if (!background) {
          float behind = (1.0 - f) * dot(target - uCameraPosition, uCameraForward);
          soft = clamp(behind / max(shape.w, 1e-4), 0.0, 1.0);
        }
        vec4 plane = uFogPlaneColor[i];
        vec3 planeColor = ApplyFog(plane.rgb, distance(uCameraPosition, crossing));
        float a = plane.a * soft;
        color = vec4(mix(color.rgb, planeColor, a), color.a + a * (1.0 - color.a));
      }
    }
  }
#endif
  return color;
}
)";

// Mesh fragment stage: lit by default (TWO_SIDED for meshes drawn without culling), FLAT for a single colour (stencil mark, outline shell),
// WATER for the falling beam.
inline constexpr const char* kMeshFragment = R"(
#if defined(WATER) || FOG_PLANES > 0
in vec3 vWorldPosition;
#endif
#ifdef WATER
in vec3 vNormal;
in vec3 vLocal;
in vec4 vColor;
#endif
#if !defined(FLAT)
in float vFogVisibility;
#endif
#if !defined(FLAT) && !defined(WATER)
in vec3 vFront;
#ifdef TWO_SIDED
in vec3 vBack;
#endif
in float vAlpha;
#endif

uniform vec4 uFlatColor;
uniform float uTime;

out vec4 fragColor;

void main() {
#if defined(FLAT)
  fragColor = uFlatColor;
#else
#if defined(WATER)
  // Falling water: bright streaks running down, clearer in the middle of the column.
  vec3 n = normalize(vNormal);
  vec3 toCamera = normalize(uCameraPosition - vWorldPosition);
  float around = atan(vLocal.z, vLocal.x);
  float streak = 0.5 + 0.5 * sin(vWorldPosition.y * 9.0 + uTime * 16.0 + around * 3.0);
  float rim = 1.0 - abs(dot(n, toCamera));
  vec3 color = vColor.rgb * (0.8 + 0.35 * streak) + vec3(0.25) * rim;
  vec4 result = vec4(mix(uFog.rgb, color, vFogVisibility), vColor.a * (0.55 + 0.45 * rim));
#else
#ifdef TWO_SIDED
  vec3 shaded = gl_FrontFacing ? vFront : vBack;
#else
  vec3 shaded = vFront;  // back faces are culled
#endif
  vec4 result = vec4(mix(uFog.rgb, shaded, vFogVisibility), vAlpha);
#endif
#if FOG_PLANES > 0
  result = ApplyFogPlanes(result, vWorldPosition, false);
#endif
  fragColor = result;
#endif
}
)";

// Full-screen triangle from gl_VertexID at the far plane, so with a less-or-equal depth test it
// only touches pixels nothing was drawn on. vNdc is the position in normalised device space and
// vDirection the (unnormalised) view ray, which is linear across the far plane.
inline constexpr const char* kFullscreenVertex = R"(
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
out vec2 vNdc;
out vec3 vDirection;
void main() {
  vec2 corner = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
  vec4 farPoint = uInverseViewProjection * vec4(corner, 1.0, 1.0);
  vDirection = farPoint.xyz / farPoint.w - uCameraPosition;
  vNdc = corner;
  gl_Position = vec4(corner, 1.0, 1.0);
}
)";

// What shows where no geometry is: the sky gradient or the solid colour (uBackgroundKind 2 / 1),
// or nothing (0, the picture is kept), with the fog planes over it.
inline constexpr const char* kBackgroundFragment = R"(
in vec2 vNdc;
in vec3 vDirection;
uniform int uBackgroundKind;
uniform vec3 uSolid;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
out vec4 fragColor;
void main() {
  vec3 direction = normalize(vDirection);
  vec4 color = vec4(0.0);
  if (uBackgroundKind == 1) {
    color = vec4(uSolid, 1.0);
  } else if (uBackgroundKind == 2) {
    float up = direction.y;
    color = vec4(mix(uHorizon, up >= 0.0 ? uZenith : uGround, sqrt(abs(up))), 1.0);
  }
  // The planes are seen against an infinitely far background.
  fragColor = ApplyFogPlanes(color, uCameraPosition + direction * 1e6, true);
}
)";

inline constexpr const char* kPostFragment = R"(
in vec2 vNdc;
uniform sampler2D uScene;
uniform float uSaturation;
out vec4 fragColor;
void main() {
  vec3 color = texture(uScene, vNdc * 0.5 + 0.5).rgb;
  float luminance = dot(color, vec3(0.2126, 0.7152, 0.0722));
  fragColor = vec4(clamp(mix(vec3(luminance), color, uSaturation), 0.0, 1.0), 1.0);
}
)";

inline constexpr const char* kParticleVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCenterSize;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vCorner;
out vec4 vColor;
out vec3 vWorldPosition;
void main() {
  vec3 world = aCenterSize.xyz + (uCameraRight * aCorner.x + uCameraUp * aCorner.y) * aCenterSize.w;
  vCorner = aCorner;
  vColor = aColor;
  vWorldPosition = world;
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// The sea: a ring grid around the camera (unit radius, scaled to uSeaPlace.z), moved up and down
// by four travelling waves and shaded per vertex, which is what the software rasteriser affords
// over most of the screen. Far out it turns into the horizon colour, where it meets the sky.
inline constexpr const char* kSeaVertex = R"(
layout(location = 0) in vec2 aPosition;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform vec4 uFog;  // rgb, density (0 = off)
uniform vec4 uSea;  // level, wave strength, time in seconds, wave height
uniform vec3 uSeaPlace;  // centre x, centre z, radius
uniform vec3 uSeaDeep;
uniform vec3 uSeaShallow;
uniform vec3 uSeaSkyLow;   // what the surface mirrors near the horizon
uniform vec3 uSeaSkyHigh;  // and overhead
uniform vec3 uSeaToLight;
out vec3 vColor;

// The height of four travelling waves at `p` (x) and its gradient (yz).
vec3 Waves(vec2 p, float t) {
  vec3 sum = vec3(0.0);
  vec2 d[4] = vec2[4](vec2(0.8, 0.6), vec2(-0.6, 0.8), vec2(0.2, -0.98), vec2(-0.9, -0.44));
  vec4 k = vec4(0.78, 1.26, 2.2, 3.8);
  vec4 w = vec4(1.1, 1.7, 2.3, 3.1);
  vec4 a = vec4(0.17, 0.12, 0.07, 0.04);
  for (int i = 0; i < 4; ++i) {
    float phase = dot(d[i], p) * k[i] + t * w[i];
    sum += vec3(a[i] * sin(phase), d[i] * (a[i] * k[i] * cos(phase)));
  }
  return sum;
}

void main() {
  vec2 xz = uSeaPlace.xy + aPosition * uSeaPlace.z;
  vec3 toCamera = uCameraPosition - vec3(xz.x, uSea.x, xz.y);
  float dist = length(toCamera);
  toCamera /= dist;
  // The waves calm into the distance, where the grid is too coarse for them.
  float strength = uSea.y * (1.0 - smoothstep(40.0, 120.0, dist));
  vec3 wave = Waves(xz, uSea.z) * strength;
  vec3 world = vec3(xz.x, uSea.x + wave.x * uSea.w, xz.y);
  vec3 n = normalize(vec3(-wave.y, 1.0, -wave.z));
  float facing = max(dot(n, toCamera), 0.0);
  float fresnel = 0.03 + 0.97 * pow(1.0 - facing, 4.0);
  vec3 mirrored = reflect(-toCamera, n);
  vec3 sky = mix(uSeaSkyLow, uSeaSkyHigh, sqrt(clamp(mirrored.y, 0.0, 1.0)));
  vec3 water = mix(uSeaDeep, uSeaShallow, clamp(0.5 + 1.6 * (n.x + n.z), 0.0, 1.0));
  vec3 color = mix(water, sky, fresnel) + vec3(0.6) * pow(max(dot(mirrored, uSeaToLight), 0.0), 24.0);
  if (uFog.w > 0.0) {
    float d = uFog.w * dist;
    color = mix(uFog.rgb, color, exp(-d * d));
  }
  vColor = mix(color, uSeaSkyLow, smoothstep(0.5, 0.95, length(aPosition)));
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

inline constexpr const char* kSeaFragment = R"(
in vec3 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(vColor, 1.0); }
)";

// Ground shadows: the particle layout, with the square laid flat on the ground.
inline constexpr const char* kShadowVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCenterSize;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vCorner;
out float vDarkness;
void main() {
  vec3 world = aCenterSize.xyz + vec3(aCorner.x, 0.0, aCorner.y) * (2.0 * aCenterSize.w);
  vCorner = aCorner;
  vDarkness = aColor.a;
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

inline constexpr const char* kShadowFragment = R"(
in vec2 vCorner;
in float vDarkness;
out vec4 fragColor;
void main() {
  float r = length(vCorner) * 2.0;
  fragColor = vec4(0.0, 0.02, 0.06, vDarkness * (1.0 - smoothstep(0.15, 1.0, r)));
}
)";

inline constexpr const char* kParticleFragment = R"(
in vec2 vCorner;
in vec4 vColor;
in vec3 vWorldPosition;
out vec4 fragColor;
void main() {
  float edge = 1.0 - smoothstep(0.3, 0.5, length(vCorner));
  fragColor = vec4(ApplyFog(vColor.rgb, distance(uCameraPosition, vWorldPosition)), vColor.a * edge);
}
)";

// UI: positions in framebuffer pixels from the top-left corner; see UiVertex for the shapes.
inline constexpr const char* kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aLocal;
layout(location = 2) in vec4 aShape;
layout(location = 3) in float aKind;
layout(location = 4) in vec4 aFill;
layout(location = 5) in vec4 aStroke;
uniform vec2 uViewportSize;
out vec2 vLocal;
out vec4 vShape;
out float vKind;
out vec4 vFill;
out vec4 vStroke;
void main() {
  vLocal = aLocal;
  vShape = aShape;
  vKind = aKind;
  vFill = aFill;
  vStroke = aStroke;
  gl_Position = vec4(aPosition.x / uViewportSize.x * 2.0 - 1.0, 1.0 - aPosition.y / uViewportSize.y * 2.0, 0.0, 1.0);
}
)";

inline constexpr const char* kUiFragment = R"(
in vec2 vLocal;
in vec4 vShape;
in float vKind;
in vec4 vFill;
in vec4 vStroke;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() {
  // Signed distance to the shape's edge in pixels, positive inside.
  float inside;
  float strokeWidth = vShape.w;
  if (vKind < 0.5) {
    vec2 q = abs(vLocal) - vShape.xy + vShape.z;
    inside = -(length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vShape.z);
  } else if (vKind < 1.5) {
    float r = length(vLocal);
    inside = vShape.y < 0.0 ? vShape.x - r : min(vShape.x - r, r - vShape.y);
    strokeWidth = 0.0;
  } else {
    inside = (texture(uAtlas, vLocal).r - 0.50196) * vShape.x;
  }
  float coverage = clamp(inside + 0.5, 0.0, 1.0);
  float fillShare = strokeWidth > 0.0 ? clamp(inside - strokeWidth + 0.5, 0.0, 1.0) : 1.0;
  vec4 color = mix(vStroke, vFill, fillShare);
  fragColor = vec4(color.rgb, color.a * coverage);
}
)";

}  // namespace platform::gl_shader_source
