// FlatEnemyMovement: the patroller. It walks back and forth along one axis
// with its "Walk Forward" animation, from where it was placed to maxDistance
// further on, on a phase from the game clock, and faces the way it walks
// along x. The hero defeats it by touching its trigger volume.
#pragma once
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/anim/animator.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/schema.h"
#include "engine/scene/template.h"

namespace game {

class FlatEnemyMovement : public engine::Component {
public:
    float maxDistance = 0.0f;
    // The patrol clock runs `speed` times as fast as the game clock.
    float speed = 0.0f;
    // X wins over Y, Y over Z; with none set the patroller stands.
    bool moveX = false;
    bool moveY = false;
    bool moveZ = false;
    float startX = 0.0f, startY = 0.0f, startZ = 0.0f;
    engine::TemplateRef explosionEffect;
    engine::TemplateRef destroyAudio;
    engine::ComponentRef<engine::Animator> enemyAnimtor;
    float prevWalkPos = 0.0f;
    float currentWalkPos = 0.0f;
    glm::vec3 leftVector{0.0f, -90.0f, 0.0f};
    glm::vec3 rightVector{0.0f, 90.0f, 0.0f};

    static void Describe(engine::Schema<FlatEnemyMovement>& s);

    void OnCreate() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Entity& other) override;

    void CheckForRotation();

    // Validator: a patroller with no axis, or one that cannot move along it.
    void AuthorProblems(const std::string& who, std::vector<std::string>& problems) const;
};

}  // namespace game
