#include "game/menu/menu_level_button.h"

#include <string>

#include "engine/scene/entity.h"
#include "engine/scene/runtime.h"
#include "engine/scene/scene.h"
#include "engine/store/store.h"
#include "game/core/author_refs.h"
#include "game/core/greyed_look.h"
#include "game/core/progress_keys.h"
#include "game/core/star_rating.h"
#include "game/core/tags.h"
#include "game/core/text_forms.h"
#include "game/menu/scene_availability.h"

namespace game {

namespace {

// Levels 1, 11, 21 and 31 open each world and are open from the first start.
bool OpensAWorld(int32_t level) { return level == 1 || level == 11 || level == 21 || level == 31; }
}  // namespace

void MenuLevelButton::Describe(engine::Schema<MenuLevelButton>& s) {
    s.Field("levelNumber", &MenuLevelButton::levelNumber);
    s.Field("buttonImage", &MenuLevelButton::buttonImage);
    s.Field("isImage", &MenuLevelButton::isImage);
    s.Field("notImage", &MenuLevelButton::notImage);
    s.Field("currentLevelText", &MenuLevelButton::currentLevelText);
    s.Field("star01", &MenuLevelButton::star01);
    s.Field("star02", &MenuLevelButton::star02);
    s.Field("star03", &MenuLevelButton::star03);
    s.Field("loadLevelAudio", &MenuLevelButton::loadLevelAudio);
    s.Field("loadingObject", &MenuLevelButton::loadingObject);
    s.Field("comingSoonMark", &MenuLevelButton::comingSoonMark);
    s.Op("LoadLevel", &MenuLevelButton::LoadLevel);
}

void MenuLevelButton::OnCreate() {
    if (auto* label = currentLevelText.Get()) label->SetText(text_forms::Number(levelNumber));
    comingSoon_ = !SceneAvailable(GetRuntime(), SceneName());
    CheckStar();
    CheckColor();
    Show(comingSoonMark, comingSoon_);
}

std::string MenuLevelButton::SceneName() const { return scenes::Level(levelNumber); }

void MenuLevelButton::CheckStar() {
    const int32_t rating = ReadStarCount(Service<engine::KeyValueStore>(), keys::Stars(levelNumber), Log());
    // One star lights the middle mark alone, two the outer pair. A value the
    // game never writes leaves the marks as the scene set them.
    static constexpr bool kMarks[4][3] = {{false, false, false}, {true, false, false}, {false, true, true},
                                          {true, true, true}};
    if (rating < 0 || rating > 3) return;
    Show(star01, kMarks[rating][0]);
    Show(star02, kMarks[rating][1]);
    Show(star03, kMarks[rating][2]);
}

void MenuLevelButton::CheckColor() {
    isUnlocked = Service<engine::KeyValueStore>().GetInt(keys::Unlock(levelNumber));
    bool open = isUnlocked != 0;
    if (!open && OpensAWorld(levelNumber)) {
        isUnlocked = 1;
        open = true;
    }
    // The face is set once: open, or locked (also while the level is still to come).
    const bool pressable = open && !comingSoon_;
    if (auto* face = buttonImage.Get()) face->SetPicture(pressable ? isImage : notImage);
    // A tile that cannot start its level fades its number with its face.
    if (auto* label = currentLevelText.Get(); label && !pressable) label->color = greyed::kText;
}

void MenuLevelButton::LoadLevel() {
    // A locked level ignores the press without a word.
    if (isUnlocked != 1) return;
    // A level that is not in the game yet: the press does nothing.
    if (comingSoon_) return;
    Play(loadLevelAudio);
    Show(loadingObject, true);
    GetScene().RequestLoad(SceneName());
}

}  // namespace game
