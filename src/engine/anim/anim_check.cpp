/*
 * Rehearses a scene's animation binding: the controllers of Animators and the clips of ClipPlayers
 * are bound to their entity as at load, and the result is discarded. Binding errors and start
 * names that match no clip are collected as messages.
 */
#include "engine/anim/anim.h"

#include "engine/scene/scene.h"

namespace engine {

void CheckAnimations(const Scene& scene, AnimationLibrary& library, std::vector<std::string>& problems) {
    const ComponentRegistry& registry = scene.GetRuntime().Types();
    scene.ForEachEntity([&](Entity& e) {
        for (const auto& c : e.Components()) {
            try {
                if (const auto* a = dynamic_cast<const Animator*>(c.get())) {
                    if (!a->controller.empty()) BindController(library.Controller(a->controller.path), e, registry);
                } else if (const auto* p = dynamic_cast<const ClipPlayer*>(c.get())) {
                    const auto bound = BindClips(p->clips, e, library, registry);
                    for (const auto& [field, name] : {std::pair<const char*, const std::string&>{"playOnCreate", p->playOnCreate},
                                                      {"playOnEnable", p->playOnEnable}}) {
                        bool found = name.empty();
                        for (const auto& b : bound) found = found || b.Clip().name == name;
                        if (!found)
                            problems.push_back("ClipPlayer on \"" + e.UniqueName() + "\": " + field + " names \"" +
                                               name + "\", which is none of its clips");
                    }
                }
            } catch (const AnimError& err) {
                // Caught per component, so the remaining ones are still checked. Binding stops at
                // its first error, so a component reports only that one and its start names go
                // unchecked.
                problems.push_back(err.what());
            }
        }
    });
}

}  // namespace engine
