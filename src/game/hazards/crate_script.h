// CrateScript: a breakable crate with a crystal inside. The hero's touch
// bursts it: the crystal is set free where it is, an explosion is cloned and
// the crate is gone.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/schema.h"
#include "engine/scene/template.h"

namespace game {

class CrateScript : public engine::Component {
public:
    engine::TemplateRef explosionEffect;
    // The crystal inside, placed as a child of the crate.
    engine::EntityRef jewelObject;

    static constexpr std::string_view kTypeName = "CrateScript";
    static void Describe(engine::Schema<CrateScript>& s);

    void ExplodeCrate();
};

}  // namespace game
