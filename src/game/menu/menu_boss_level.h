// MenuBossLevel: one battle button of the boss-battle screen. Battles are
// never locked: a press plays the load sound, shows the loading screen and
// loads "Battle-" + its number. A battle whose scene is not in the game yet
// shows its "soon" mark, dims its picture, fades its name and ignores presses.
#pragma once
#include <cstdint>

#include <glm/vec4.hpp>

#include "engine/audio/audio_source.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/schema.h"

namespace game {

class MenuBossLevel : public engine::Component {
public:
    // The tint of a battle's picture while the battle is still to come.
    static constexpr glm::vec4 kSoonFace{0.55f, 0.55f, 0.62f, 1.0f};

    int32_t bossLevelNumber = 0;
    engine::EntityRef loadingTab;
    engine::ComponentRef<engine::AudioSource> loadLevelAudio;
    // Shown while the battle's scene does not exist yet.
    engine::EntityRef comingSoonMark;

    static constexpr std::string_view kTypeName = "MenuBossLevel";
    static void Describe(engine::Schema<MenuBossLevel>& s);

    void OnCreate() override;
    void LoadBossLevel();
    // The scene this button starts: "Battle-" and its number.
    std::string SceneName() const;

private:
    bool comingSoon_ = false;
};

}  // namespace game
