// Rendering: what a scene says about its picture, and the GL renderer that
// draws it. The scene side (sh_render_scene, no GL) has MeshRenderer (a
// low-poly primitive with a colour), Camera (the entity named "MainCamera"
// looks through it), DirectionalLight and ParticleBurst (puffs for pickups,
// explosions and spells), the primitive mesh generator, the view maths and
// the RenderList service that keeps each drawn entity's poses around the
// last physics step so 50 Hz bodies are drawn smoothly on any screen rate.
// The GL side (sh_render, engine/render/gl/renderer.h) draws the list from
// the main camera with one light, ambient, fog and a sky gradient, then the
// UI layer.
#pragma once
#include "engine/render/camera.h"
#include "engine/render/directional_light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/mesh_tint.h"
#include "engine/render/particle_burst.h"
#include "engine/render/pose.h"
#include "engine/render/primitive_mesh.h"
#include "engine/render/render_list.h"
#include "engine/render/view.h"

#include <string>
#include <vector>

namespace engine {

class ComponentRegistry;
class Scene;
// Registers MeshRenderer, MeshTint, Camera, DirectionalLight and ParticleBurst under those names.
void RegisterRenderComponents(ComponentRegistry& registry);

// For the scene validator (no creation callback needs to have run): a
// MeshRenderer naming no primitive, and a scene that has meshes but no
// "MainCamera" entity with a Camera to show them.
void CheckRenderScene(const Scene& scene, std::vector<std::string>& problems);

}  // namespace engine
