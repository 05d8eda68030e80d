// ShadowView: the sun's view of one frame, for the shadow map. A square
// orthographic box along the light holds the part of the camera's view
// nearer than `distance` and between the heights where something can be
// shaded (the lowest and highest surface in view), and, across the light, no
// more than the surfaces in view that take shadows (so an island seen over
// the sea gets the whole map), stretched towards the light by `casterReach`
// so that tall things outside the view still throw their shadows into it.
// The box's side is rounded up to whole `kSizeStep`s and kept from frame to
// frame while the view needs up to two steps less, so it holds its size while
// the camera moves (and through small turns); its centre moves in whole
// texels of the map, so shadow edges hold still instead of crawling.
#pragma once
#include <span>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/render/pose.h"

namespace engine {

struct ShadowView {
    static constexpr float kSizeStep = 4.0f;
    // Lookups are pushed this many texels off the surface along its normal,
    // so a lit face never finds itself in the map.
    static constexpr float kNormalPushTexels = 1.5f;

    // World to the light's clip space: x and y across the map, z from the
    // side facing the light (-1) to the far side (+1).
    glm::mat4 viewProjection{1.0f};
    // The side of the square the map covers, and the world size of one texel.
    float side = 1.0f;
    float texelSize = 1.0f;

    // `eye` is the camera's world pose (scale ignored), `fieldOfView` its
    // vertical angle in degrees; `travel` is the direction light travels in
    // (need not be unit length; a zero vector is taken as straight down).
    // `lowest` and `highest` bound the heights of the surfaces in view; when
    // no part of the view lies between them the whole slice is covered.
    // `receivers` are the world boxes of the surfaces in view that take
    // shadows (none: the slice decides alone); `lastSide` the side of the
    // last frame's view (0: none).
    struct Box {
        glm::vec3 min, max;
    };
    // Whether the map can darken any point of the world box `box`: some of it
    // lies nearer than `distance` to `eye` (shadows are gone by then) and
    // inside the sun's box, the lookup's push included. When it cannot, the
    // box is drawn without looking the map up, to the same picture.
    bool CanShade(const Box& box, glm::vec3 eye, float distance) const;
    static ShadowView Fit(const Pose& eye, float fieldOfView, float aspect, float nearClip, float distance,
                          glm::vec3 travel, float casterReach, int mapSize, float lowest = -1e30f,
                          float highest = 1e30f, std::span<const Box> receivers = {}, float lastSide = 0.0f);
};

}  // namespace engine
