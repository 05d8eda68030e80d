// Which engine modules exist is decided by the build: each one found defines
// SHARDHOP_HAVE_<MODULE> for the app (src/app/CMakeLists.txt).
#include "app/runner.h"
#include "game/core/core.h"
#include "game/game.h"

#ifdef SHARDHOP_HAVE_PHYSICS
#include "engine/physics/physics.h"
#endif
#ifdef SHARDHOP_HAVE_ANIM
#include "engine/anim/anim.h"
#endif
#ifdef SHARDHOP_HAVE_UI
#include "engine/ui/ui.h"
#endif

namespace app {

void RegisterAllComponents(engine::ComponentRegistry& registry) {
#ifdef SHARDHOP_HAVE_PHYSICS
    engine::RegisterPhysicsComponents(registry);
#endif
#ifdef SHARDHOP_HAVE_ANIM
    engine::RegisterAnimComponents(registry);
#endif
#ifdef SHARDHOP_HAVE_UI
    engine::RegisterUiComponents(registry);
#endif
    game::RegisterCoreComponents(registry);
    game::RegisterGameComponents(registry);
}

}  // namespace app
