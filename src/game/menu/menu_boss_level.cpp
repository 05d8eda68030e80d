#include "game/menu/menu_boss_level.h"

#include <string>

#include "engine/scene/runtime.h"
#include "engine/scene/scene.h"
#include "engine/scene/entity.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/core/author_refs.h"
#include "game/core/greyed_look.h"
#include "game/core/tags.h"
#include "game/menu/scene_availability.h"

namespace game {

void MenuBossLevel::Describe(engine::Schema<MenuBossLevel>& s) {
    s.Field("bossLevelNumber", &MenuBossLevel::bossLevelNumber);
    s.Field("loadingTab", &MenuBossLevel::loadingTab);
    s.Field("loadLevelAudio", &MenuBossLevel::loadLevelAudio);
    s.Field("comingSoonMark", &MenuBossLevel::comingSoonMark);
    s.Op("LoadBossLevel", &MenuBossLevel::LoadBossLevel);
}

std::string MenuBossLevel::SceneName() const { return scenes::Battle(bossLevelNumber); }

void MenuBossLevel::OnCreate() {
    comingSoon_ = !SceneAvailable(GetRuntime(), SceneName());
    Show(comingSoonMark, comingSoon_);
    if (!comingSoon_) return;
    // A battle still to come dims its picture and fades its name.
    if (auto* face = GetEntity().Get<engine::Image>()) face->color = kSoonFace;
    if (auto* name = GetEntity().GetInChildren<engine::Label>()) name->color = greyed::kText;
}

void MenuBossLevel::LoadBossLevel() {
    // A battle that is not in the game yet: the press does nothing.
    if (comingSoon_) return;
    Play(loadLevelAudio);
    Show(loadingTab, true);
    GetScene().RequestLoad(SceneName());
}

}  // namespace game
