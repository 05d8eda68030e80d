#include "game/core/projectile_burst.h"

#include "engine/anim/clip_player.h"
#include "game/core/author_refs.h"
#include "game/core/effect_pool.h"

namespace game {

void BurstProjectile(engine::Entity& projectile, const engine::EntityRef& explosionEffect,
                     const engine::ComponentRef<engine::AudioSource>& explosionAudio) {
    if (engine::Entity* boom = explosionEffect.Get()) {
        boom->SetPosition(projectile.Position());
        ShowFromStart(*boom);
    }
    Play(explosionAudio);
    projectile.SetActive(false);
}

namespace {

void PrepareClips(engine::Entity& e) {
    if (engine::ClipPlayer* clips = e.Get<engine::ClipPlayer>()) clips->Load();
    for (engine::Entity* child : e.Children()) PrepareClips(*child);
}

}  // namespace

void PrepareEffectClips(const engine::EntityRef& effect) {
    if (engine::Entity* e = effect.Get()) PrepareClips(*e);
}

}  // namespace game
