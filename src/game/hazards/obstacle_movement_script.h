// ObstacleMovementScript: a platform or obstacle that slides back and forth
// along one world axis (AxisMover). A platform that carries the hero also
// bears the tag "PlatformHor".
#pragma once

#include <string>
#include <vector>

#include "engine/scene/schema.h"
#include "game/core/axis_mover.h"

namespace game {

class ObstacleMovementScript : public AxisMover {
public:
    static constexpr std::string_view kTypeName = "ObstacleMovementScript";
    static void Describe(engine::Schema<ObstacleMovementScript>& s);

    void OnCreate() override;
    void FixedUpdate() override;

    // Validator: a stroke or speed that leaves an axis-mover standing still.
    void AuthorProblems(const std::string& who, std::vector<std::string>& problems) const;
};

}  // namespace game
