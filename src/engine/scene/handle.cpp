/*
 * Binds a handle to a live entity's scene and id; each Get resolves that id afresh, so removal,
 * which bumps the slot's generation, makes it read null.
 */
#include "engine/scene/handle.h"

#include "engine/scene/component.h"
#include "engine/scene/entity.h"
#include "engine/scene/scene.h"

namespace engine {

EntityRef::EntityRef(Entity* entity) {
    if (entity && !entity->IsRemoved()) {
        scene_ = &entity->GetScene();
        id_ = entity->Id();
    }
}

Entity* EntityRef::Get() const { return scene_ ? scene_->Resolve(id_) : nullptr; }

ComponentRefBase::ComponentRefBase(Component* c) {
    if (c) {
        entity_ = c->GetEntity().Ref();
        component_ = c;
    }
}

}  // namespace engine
