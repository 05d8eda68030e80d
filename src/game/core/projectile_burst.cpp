/*
 * Ends a projectile's flight, and readies effects ahead of time so that their first showing is
 * cheap. PrepareEffect goes through the effect's entity tree once, loading clips and counting
 * particle bursts, then passes the total to the render list.
 */
#include "game/core/projectile_burst.h"

#include "engine/anim/clip_player.h"
#include "engine/render/particle_burst.h"
#include "engine/render/render_list.h"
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

// Binds the clips below `e` and counts its particle bursts.
size_t Prepare(engine::Entity& e) {
    if (engine::ClipPlayer* clips = e.Get<engine::ClipPlayer>()) clips->Load();
    // The comparison counts 0 or 1 for this entity and the recursion adds the rest: one burst here
    // and two on children return 3.
    size_t bursts = e.Get<engine::ParticleBurst>() != nullptr;
    for (engine::Entity* child : e.Children()) bursts += Prepare(*child);
    return bursts;
}

}  // namespace

void PrepareEffect(const engine::EntityRef& effect, engine::Runtime& runtime) {
    engine::Entity* e = effect.Get();
    if (e == nullptr) return;
    const size_t bursts = Prepare(*e);
    // Clips are already loaded at this point, so a runtime without a render list skips only the
    // reservation.
    if (engine::RenderList* list = runtime.Find<engine::RenderList>(); list != nullptr && bursts > 0)
        list->ExpectBursts(bursts);
}

}  // namespace game
