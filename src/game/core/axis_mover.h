// AxisMover: what slides back and forth along one world axis, from where it
// was placed to `maxDistance` further on, at `speed` units per second: the
// level's moving platforms and obstacles (ObstacleMovementScript) and its
// patrollers (FlatEnemyMovement). The phase comes from the level's clock
// (seconds since the scene loaded, TriangleWave), so equal movers move in
// step, and a level plays the same however it is entered. X wins over Y, Y over Z;
// with no axis set the entity stays put.
#pragma once
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/schema.h"

namespace game {

class AxisMover : public engine::Component {
public:
    // --- author fields
    float maxDistance = 0.0f;
    float speed = 0.0f;
    bool moveX = false;
    bool moveY = false;
    bool moveZ = false;

    // --- state: the world position at creation.
    float startX = 0.0f, startY = 0.0f, startZ = 0.0f;

    bool HasAxis() const { return moveX || moveY || moveZ; }

protected:
    AxisMover() = default;

    // The stroke's author fields, for each mover's schema.
    template <class T>
    static void DescribeStroke(engine::Schema<T>& s);
    // At creation: the start is where the entity stands.
    void TakeStart();
    // Each step: the entity at its start moved along its axis by the wave of
    // the level's clock (nothing without an axis).
    void FollowStroke();
};

template <class T>
void AxisMover::DescribeStroke(engine::Schema<T>& s) {
    auto field = [&s]<class M>(std::string name, M AxisMover::*member) {
        s.Field(std::move(name), static_cast<M T::*>(member));
    };
    field("maxDistance", &AxisMover::maxDistance);
    field("speed", &AxisMover::speed);
    field("moveX", &AxisMover::moveX);
    field("moveY", &AxisMover::moveY);
    field("moveZ", &AxisMover::moveZ);
}

}  // namespace game
