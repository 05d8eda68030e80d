/*
 * Builds the physics, sound and animation services over one runtime, provides them, and adds
 * physics and then sound as frame systems.
 */
#include "app/engine_services.h"

namespace app {

HeadlessEngineServices::HeadlessEngineServices(engine::Runtime& rt, const std::string& assetRoot)
    : runtime(rt), physics(rt), audio(silence, assetRoot), animations(assetRoot) {
    rt.Provide(&physics);
    rt.Provide(&audio);
    rt.Provide(&animations);
    rt.AddSystem(&physics);
    rt.AddSystem(&audio);
}

HeadlessEngineServices::~HeadlessEngineServices() { runtime.Shutdown(); }

}  // namespace app
