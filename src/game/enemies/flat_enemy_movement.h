// FlatEnemyMovement: the patroller. It walks back and forth along one axis
// (AxisMover) with its "Walk Forward" animation and faces the way it walks
// along x. The hero defeats it by touching its trigger volume.
#pragma once
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/anim/animator.h"
#include "engine/scene/handle.h"
#include "engine/scene/schema.h"
#include "engine/scene/template.h"
#include "game/core/axis_mover.h"

namespace game {

class FlatEnemyMovement : public AxisMover {
public:
    engine::TemplateRef explosionEffect;
    engine::TemplateRef destroyAudio;
    engine::ComponentRef<engine::Animator> enemyAnimtor;
    float prevWalkPos = 0.0f;
    float currentWalkPos = 0.0f;
    glm::vec3 leftVector{0.0f, -90.0f, 0.0f};
    glm::vec3 rightVector{0.0f, 90.0f, 0.0f};

    static constexpr std::string_view kTypeName = "FlatEnemyMovement";
    static void Describe(engine::Schema<FlatEnemyMovement>& s);

    void OnCreate() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Entity& other) override;

    void CheckForRotation();

    // Validator: a patroller with no axis, or one that cannot move along it.
    void AuthorProblems(const std::string& who, std::vector<std::string>& problems) const;
};

}  // namespace game
