// ObstacleMovementScript: a platform or obstacle that slides back and forth
// along one world axis, from where it was placed to `maxDistance` further on,
// at `speed` units per second. The phase comes from the game clock, so equal
// movers move in step. A platform that carries the hero also bears the tag
// "PlatformHor".
#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/schema.h"

namespace game {

class ObstacleMovementScript : public engine::Component {
public:
    float maxDistance = 0.0f;
    float speed = 0.0f;
    // The axis: X wins over Y, Y over Z; with none set the entity stays put.
    bool moveX = false;
    bool moveY = false;
    bool moveZ = false;
    // The world position at creation.
    float startX = 0.0f, startY = 0.0f, startZ = 0.0f;

    static void Describe(engine::Schema<ObstacleMovementScript>& s);

    void OnCreate() override;
    void FixedUpdate() override;

    // Validator: a stroke or speed that leaves an axis-mover standing still.
    void AuthorProblems(const std::string& who, std::vector<std::string>& problems) const;
};

}  // namespace game
