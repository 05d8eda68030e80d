// EnemyShot: the shooter's shot, thrown by its "B_Attack" animation through
// the event `Shoot`. It takes the next projectile of its pool (pre-placed,
// hidden entities tagged "EnemyProjectile", each with a rigid body and a
// ProjectilePlatformEnemy that hides it at its first contact), shows it at the
// muzzle and sends it along the shooter's facing, flattened to the ground.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/schema.h"

namespace game {

class EnemyShot : public engine::Component {
public:
    // The pool, used in turn; an entry still flying when its turn comes is
    // taken back to the muzzle.
    std::vector<engine::EntityRef> projectiles;
    engine::EntityRef muzzle;
    // Units per second.
    float shotSpeed = 8.0f;
    // May be unset: shown at each shot (it hides itself when done).
    engine::EntityRef muzzleFlash;
    engine::ComponentRef<engine::AudioSource> shotAudio;

    static constexpr std::string_view kTypeName = "EnemyShot";
    static void Describe(engine::Schema<EnemyShot>& s);

    void OnCreate() override;
    // Animation event.
    void Shoot();

    int32_t NextIndex() const { return next_; }
    void AuthorProblems(const std::string& who, std::vector<std::string>& problems) const;

private:
    int32_t next_ = 0;
};

}  // namespace game
