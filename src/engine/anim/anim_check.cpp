#include "engine/anim/anim.h"

#include "engine/scene/scene.h"

namespace engine {

void CheckAnimations(const Scene& scene, AnimationLibrary& library, std::vector<std::string>& problems) {
    const ComponentRegistry& registry = scene.GetRuntime().Registry();
    scene.ForEachEntity([&](Entity& e) {
        for (const auto& c : e.Components()) {
            try {
                if (const auto* a = dynamic_cast<const Animator*>(c.get())) {
                    if (!a->controller.empty()) BindController(library.Controller(a->controller.path), e, registry);
                } else if (const auto* p = dynamic_cast<const ClipPlayer*>(c.get())) {
                    const auto bound = BindClips(p->clips, e, library, registry);
                    bool found = p->playOnCreate.empty();
                    for (const auto& b : bound) found = found || b->Clip().name == p->playOnCreate;
                    if (!found)
                        problems.push_back("ClipPlayer on \"" + e.UniqueName() + "\": playOnCreate names \"" +
                                           p->playOnCreate + "\", which is none of its clips");
                }
            } catch (const AnimError& err) {
                problems.push_back(err.what());
            }
        }
    });
}

}  // namespace engine
