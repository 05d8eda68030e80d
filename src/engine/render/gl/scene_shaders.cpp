/*
 * Holds the GLSL text for lit meshes, the sky and blob shadows as plain strings. The strings have
 * no version line and test SHADOW_MAP and WATER without defining them, so whoever builds a program
 * must put both in front of the text. The blob fragment stage takes the same inputs that the mesh
 * vertex stage writes, so a change to those outputs must be made in both fragment shaders too.
 * Meshes fade in the distance to the same uHorizon colour that the sky shows at eye level, which
 * hides the seam as long as both get the same value.
 */
#include "engine/render/gl/scene_shaders.h"

namespace engine::scene_shaders {

// The matrices take one location per column: aModel fills 2 to 5 and aNormalMatrix 6 to 8, so the
// instance attributes must be set up to match. vShadow is scaled from -1..1 to 0..1 (-1 becomes 0,
// 0 becomes 0.5) with no division by w, which holds only while uShadowViewProj is a parallel
// projection. vLocal stays in the mesh's own units: the blob shader doubles its distance from the
// centre, so a blob ends 0.5 from the middle however the instance is scaled.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 aModel;
layout(location = 6) in mat3 aNormalMatrix;
layout(location = 9) in vec4 aColor;
layout(location = 10) in float aEmission;
uniform mat4 uViewProj;
uniform mat4 uShadowViewProj;
uniform float uNormalOffset;
out vec3 vWorld;
out vec3 vNormal;
out vec3 vLocal;
out vec4 vColor;
out float vEmission;
out vec3 vShadow;
void main() {
    vec4 world = aModel * vec4(aPos, 1.0);
    vec3 n = aNormalMatrix * aNormal;
    vWorld = world.xyz;
    vNormal = n;
    vLocal = aPos;
    vColor = aColor;
    vEmission = aEmission;
    // Looked up a little off the surface, along its normal, so a lit face
    // never finds itself in the map (no acne) and contact stays tight.
    vShadow = (uShadowViewProj * vec4(world.xyz + normalize(n) * uNormalOffset, 1.0)).xyz * 0.5 + 0.5;
    gl_Position = uViewProj * world;
}
)";

// Wrapping lets light reach past the edge: facing 0 still gives 0.35 / 1.35, about 0.26, and it
// ends at -0.35. SunShare tests distance and facing before any texture read, and points outside
// the map count as lit. Full shade keeps 0.3 of the sun. Water replaces the mesh's normal with one
// built around +y, so it suits only level surfaces. Emission 1 drops the lighting entirely, but
// fog still covers it. With fog from 10 to 30, distance 20 gives 0.5 and stays 0.5 after
// smoothing; the 0.001 floor avoids dividing by zero when both ends are equal.
const char* const kMeshFragment = R"(
precision highp float;
precision highp sampler2DShadow;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform float uAmbient;
uniform vec3 uSkyLight;
uniform vec3 uGroundLight;
uniform vec3 uHorizon;
uniform vec3 uEye;
uniform vec2 uFog;
#ifdef SHADOW_MAP
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;
uniform vec2 uShadowFade;
#endif
#ifdef WATER
uniform float uTime;
#endif
in vec3 vWorld;
in vec3 vNormal;
in vec3 vLocal;
in vec4 vColor;
in float vEmission;
in vec3 vShadow;
out vec4 fragColor;

#ifdef WATER
// The sea's swells: three crossing waves (direction, length, speed) whose
// slopes tilt the surface's normal; near the eye only, so the far water
// stays calm instead of shimmering. Also returns how near a crest this is.
vec3 WaterNormal(out float crest) {
    vec2 p = vWorld.xz;
    float calm = 1.0 - smoothstep(12.0, 70.0, distance(vWorld, uEye));
    vec2 d1 = vec2(0.8, 0.6), d2 = vec2(-0.45, 0.89), d3 = vec2(0.96, -0.28);
    float a1 = dot(d1, p) * 0.85 + uTime * 1.3;
    float a2 = dot(d2, p) * 1.6 + uTime * 1.9;
    float a3 = dot(d3, p) * 3.1 + uTime * 2.6;
    vec2 slope = d1 * cos(a1) * 0.10 + d2 * cos(a2) * 0.07 + d3 * cos(a3) * 0.045;
    crest = calm * smoothstep(1.3, 1.85, sin(a1) + sin(a2) * 0.7 + sin(a3) * 0.3);
    return normalize(vec3(-slope.x * calm, 1.0, -slope.y * calm));
}
#endif

// The share of sunlight that reaches this point: four bilinear comparisons
// around it give a soft edge about two texels wide.
float SunShare(float facing) {
#ifndef SHADOW_MAP
    return 1.0;
#else
    float far = smoothstep(uShadowFade.x, uShadowFade.y, distance(vWorld, uEye));
    // Faces turned from the sun are shaded already; their soft wrapped light
    // is not cut off by their own back.
    float turned = 1.0 - smoothstep(-0.05, 0.2, facing);
    float unshaded = max(far, turned);
    // Beyond the shadows' reach, or turned away: the map would change nothing.
    if (unshaded >= 1.0) return 1.0;
    vec3 c = vShadow;
    if (c.x <= 0.0 || c.x >= 1.0 || c.y <= 0.0 || c.y >= 1.0 || c.z >= 1.0) return 1.0;
    float d = uShadowTexel * 0.75;
    float s = texture(uShadowMap, vec3(c.xy + vec2(-d, -d), c.z)) + texture(uShadowMap, vec3(c.xy + vec2(d, -d), c.z)) +
              texture(uShadowMap, vec3(c.xy + vec2(-d, d), c.z)) + texture(uShadowMap, vec3(c.xy + vec2(d, d), c.z));
    s *= 0.25;
    // Shade keeps a little sunlight: skylight bounces into it.
    s = mix(0.3, 1.0, s);
    return mix(s, 1.0, unshaded);
#endif
}

void main() {
    vec3 n = normalize(vNormal);
    float crest = 0.0;
#ifdef WATER
    n = WaterNormal(crest);
#endif
    float facing = dot(n, uToLight);
    // Wrapped diffuse: the terminator is a soft band, not a hard line.
    float wrap = clamp((facing + 0.35) / 1.35, 0.0, 1.0);
    float sun = SunShare(facing);
    vec3 hemi = mix(uGroundLight, uSkyLight, n.y * 0.5 + 0.5);
    vec3 lit = vColor.rgb * (hemi * uAmbient + uLightColor * wrap * sun * (1.0 - 0.55 * uAmbient));
    vec3 toEye = normalize(uEye - vWorld);
    // Powers by multiplying (a software renderer's pow is an exp and a log).
    float grazing = 1.0 - max(dot(n, toEye), 0.0);
    float grazing2 = grazing * grazing;
    float rim = grazing2 * grazing;
    lit += uHorizon * rim * 0.18 * (0.4 + 0.6 * sun);
#ifdef WATER
    // The sky mirrored at grazing angles, the sun's glitter, pale crests.
    float fresnel = grazing2 * grazing2;
    lit = mix(lit, uSkyLight * 0.55 + uHorizon * 0.45, fresnel * 0.55);
    float g = max(dot(reflect(-uToLight, n), toEye), 0.0);
    float g2 = g * g, g8 = g2 * g2 * g2 * g2, g16 = g8 * g8, g64 = g16 * g16 * g16 * g16;
    float glint = g64 * g16 * g8 * g2;  // to the 90th
    lit += uLightColor * glint * 0.9;
    lit = mix(lit, vec3(0.92, 0.97, 1.0), crest * 0.22);
#endif
    vec3 color = mix(lit, vColor.rgb * 1.15, clamp(vEmission, 0.0, 1.0));
    float fog = clamp((distance(vWorld, uEye) - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    color = mix(color, uHorizon, fog * fog * (3.0 - 2.0 * fog));
    fragColor = vec4(color, vColor.a);
}
)";

// Needs no vertex attributes: vertices 0, 1 and 2 land on (-1,-1), (3,-1) and (-1,3), one triangle
// that covers the whole screen. Depth comes out as exactly 1.0, so over a depth buffer cleared to
// 1 the depth test must also pass on equal values. At p = (1, 0), the middle of the right edge,
// the ray is uForward + uRight.
const char* const kSkyVertex = R"(
uniform vec3 uForward;
uniform vec3 uRight;  // the camera's right, times the tangent of half the width's angle
uniform vec3 uUp;     // its up, times the tangent of half the height's angle
out vec3 vDirection;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    // The view ray is linear across the screen: interpolated, not computed
    // per pixel.
    vDirection = uForward + p.x * uRight + p.y * uUp;
    // On the far plane: drawn after the opaque meshes, only where none is.
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The ray is normalized again because interpolation changes its length. At dir.y = 0 the colour is
// plain uHorizon; at 0.5 it is already 1 - 0.125 = 0.875 of the way to uSky. Clamping s at zero
// matters: both powers are even, so a negative value would draw a second sun opposite the first.
const char* const kSkyFragment = R"(
uniform vec3 uSky;
uniform vec3 uHorizon;
uniform vec3 uToLight;
uniform vec3 uLightColor;
in vec3 vDirection;
out vec4 fragColor;
void main() {
    vec3 dir = normalize(vDirection);
    // Smooth through the horizon: the sky deepens upwards, the haze below
    // the horizon darkens gently.
    float up = clamp(dir.y, 0.0, 1.0);
    float down = 1.0 - up;
    vec3 color = mix(uHorizon, uSky, 1.0 - down * down * down);
    color = mix(color, uHorizon * vec3(0.82, 0.86, 0.92), smoothstep(0.0, 0.6, -dir.y));
    // The glow's powers by squaring (a software renderer's pow is an exp and
    // a log): the 12th and the 350th (256 + 64 + 16 + 8 + 4 + 2).
    float s = max(dot(dir, uToLight), 0.0);
    float s2 = s * s, s4 = s2 * s2, s8 = s4 * s4, s16 = s8 * s8, s64 = s16 * s16 * s16 * s16, s256 = s64 * s64 * s64 * s64;
    color += uLightColor * (s256 * s64 * s16 * s8 * s4 * s2 * 0.6 + s8 * s4 * 0.12);
    fragColor = vec4(color, 1.0);
}
)";

// Blob shadows (shadows off): a soft disc on a plane; the instance's alpha is
// the blob's strength.
const char* const kBlobFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec3 vLocal;
in vec4 vColor;
in float vEmission;
in vec3 vShadow;
out vec4 fragColor;
void main() {
    float r = length(vLocal.xz) * 2.0;
    float a = (1.0 - smoothstep(0.25, 1.0, r)) * vColor.a;
    if (a <= 0.0) discard;
    fragColor = vec4(0.12, 0.14, 0.24, a);
}
)";

}  // namespace engine::scene_shaders
