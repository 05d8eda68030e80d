#include "engine/scene/component.h"

#include "engine/scene/entity.h"
#include "engine/scene/object_pool.h"
#include "engine/scene/runtime.h"
#include "engine/scene/scene.h"

namespace engine {

Component::~Component() = default;

void ComponentDeleter::operator()(Component* c) const {
    if (!pool) {
        delete c;
        return;
    }
    // The room starts where the whole object does, which need not be where
    // its Component part is.
    void* room = dynamic_cast<void*>(c);
    c->~Component();
    pool->Give(sizeClass, room);
}

Scene& Component::GetScene() const { return entity_->GetScene(); }
Runtime& Component::GetRuntime() const { return entity_->GetScene().GetRuntime(); }
const GameClock& Component::Clock() const { return GetRuntime().Clock(); }
Random& Component::Rng() const { return GetRuntime().Rng(); }
const DebugLog& Component::Log() const { return GetRuntime().Log(); }

void Component::StartRoutine(Routine routine) {
    if (!alive_ || !entity_->ActiveInHierarchy()) return;  // the routine is destroyed unrun
    GetRuntime().Routines().Start(std::move(routine), this);
}

void Component::StopAllRoutines() { GetRuntime().Routines().CancelOwner(this); }

}  // namespace engine
