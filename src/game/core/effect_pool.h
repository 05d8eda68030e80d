// Effect pools: lists of pre-placed entities (or sound sources) that battles
// use in turn instead of cloning. One use takes the entry at the pool's index
// and moves the index on by one, back to 0 after the last entry.
//
//   int32_t next = 0;                     // the pool's index, 0 at creation
//   TakeNext(pool, next)                  // entries 0, 1, 2, 0, 1, ... of a pool of 3
//
// An empty pool gives no entry and leaves the index as it is; an index that
// does not point into the list (a pool shortened by the author) starts again
// at 0 rather than reading past the end.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/audio/audio_source.h"
#include "engine/scene/entity.h"
#include "engine/scene/handle.h"

namespace game {

// The index after `index` in a pool of `length` entries (0 for an empty pool).
inline int32_t NextPoolIndex(int32_t index, size_t length) {
    if (length == 0) return 0;
    const int64_t next = int64_t(index) + 1;
    return (next < 0 || size_t(next) >= length) ? 0 : static_cast<int32_t>(next);
}

// The entry one use takes, advancing `index`; nullptr for an empty pool.
template <class Ref>
const Ref* TakeNext(const std::vector<Ref>& pool, int32_t& index) {
    if (pool.empty()) return nullptr;
    if (index < 0 || size_t(index) >= pool.size()) index = 0;
    const Ref* entry = &pool[size_t(index)];
    index = NextPoolIndex(index, pool.size());
    return entry;
}

// Shows an entity taken from a pool from the start of its effect: one still
// playing from its last use is hidden and shown again, so its clips and
// bursts restart.
inline void ShowFromStart(engine::Entity& e) {
    if (e.ActiveSelf()) e.SetActive(false);
    e.SetActive(true);
}

// One use of an entity pool: the next entry shown (from the start of its
// effect). Returns the entity, or nullptr for an empty pool or an entry the
// scene left unset.
inline engine::Entity* UseEffect(const std::vector<engine::EntityRef>& pool, int32_t& index) {
    const engine::EntityRef* ref = TakeNext(pool, index);
    engine::Entity* e = ref ? ref->Get() : nullptr;
    if (e) ShowFromStart(*e);
    return e;
}

// The same, moved to `position` before it is shown.
inline engine::Entity* UseEffectAt(const std::vector<engine::EntityRef>& pool, int32_t& index,
                                   const glm::vec3& position) {
    const engine::EntityRef* ref = TakeNext(pool, index);
    engine::Entity* e = ref ? ref->Get() : nullptr;
    if (e) {
        e->SetPosition(position);
        ShowFromStart(*e);
    }
    return e;
}

// Brings every entity of a pool into the scene once, hidden again at once, so
// its components are created, its clips bound and its files read when the
// battle starts rather than at its first use in the middle of a fight.
inline void WarmUp(const std::vector<engine::EntityRef>& pool) {
    for (const engine::EntityRef& ref : pool) {
        engine::Entity* e = ref.Get();
        if (e == nullptr || e->ActiveSelf()) continue;
        e->SetActive(true);
        e->SetActive(false);
    }
}
inline void WarmUp(const engine::EntityRef& one) { WarmUp(std::vector<engine::EntityRef>{one}); }

// One use of a pool of sound sources: the next one played.
inline engine::AudioSource* UseSound(const std::vector<engine::ComponentRef<engine::AudioSource>>& pool,
                                     int32_t& index) {
    const engine::ComponentRef<engine::AudioSource>* ref = TakeNext(pool, index);
    engine::AudioSource* s = ref ? ref->Get() : nullptr;
    if (s) s->Play();
    return s;
}

}  // namespace game
