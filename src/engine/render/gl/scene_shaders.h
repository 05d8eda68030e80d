// The scene pass's GLSL: the body of each shader, without its version line
// (GlProgram puts "#version 330 core" on the desktop, "#version 300 es" in
// the browser's WebGL 2 and on phones, so one text serves both).
//   kMeshVertex + kMeshFragment: every lit mesh - a directional sun with a
//     soft shadow map, hemispheric ambient, a faint rim, distance fog, and
//     the sea's swells and glitter in its WATER build; SHADOW_MAP builds
//     look the sun's map up (a build holds only the work its surfaces need).
//   kSkyVertex + kSkyFragment: a full-screen triangle on the far plane, the
//     sky's gradient with the sun's glow.
//   kMeshVertex + kBlobFragment: round blob shadows when the map is off.
#pragma once

namespace engine::scene_shaders {

extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kBlobFragment;

}  // namespace engine::scene_shaders
