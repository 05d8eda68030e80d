// MenuLevelButton: one level button of the menu's world pages. It shows the
// level's number, its latest star rating and whether it is unlocked, and
// starts the level when pressed. A level whose scene is not in the game yet
// shows the locked face with its "soon" mark and ignores presses.
#pragma once
#include <cstdint>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/schema.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"

namespace game {

class MenuLevelButton : public engine::Component {
public:
    int32_t levelNumber = 0;
    // 1 when the button may start its level; otherwise what "Unlock" + n holds.
    int32_t isUnlocked = 0;
    engine::ComponentRef<engine::Image> buttonImage;
    engine::Picture isImage;
    engine::Picture notImage;
    engine::ComponentRef<engine::Label> currentLevelText;
    // star01 stands in the middle, star02 and star03 in the two outer places.
    engine::EntityRef star01, star02, star03;
    engine::ComponentRef<engine::AudioSource> loadLevelAudio;
    engine::EntityRef loadingObject;
    // Shown while the level's scene does not exist yet.
    engine::EntityRef comingSoonMark;

    static constexpr std::string_view kTypeName = "MenuLevelButton";
    static void Describe(engine::Schema<MenuLevelButton>& s);

    void OnCreate() override;
    void LoadLevel();
    void CheckStar();
    void CheckColor();
    // The scene this button starts: "Level-" and its number.
    std::string SceneName() const;
    bool ComingSoon() const { return comingSoon_; }

private:
    bool comingSoon_ = false;
};

}  // namespace game
