// ShopCard: how one item's card in the character or spell shop shows the
// item's state (text_forms::ItemState), which MenuScript works out from the
// store and the balance and hands it after every change:
//
//   Worn          the worn mark (a gold frame and a ticked badge) shows, the
//                 select face reads "Worn" on the flat worn plate
//   Owned         the select face reads "Wear" on its own live face
//   Affordable    the buy face as authored, with the price
//   Unaffordable  the buy face greyed: the flat grey plate, the price and its
//                 star dimmed, so it does not look pressable
//
// The card only shows: which faces (buy or select) are up stays MenuScript's.
// The authored pictures and colours are kept the first time a state is shown
// and put back when the state changes again.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <glm/vec4.hpp>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/schema.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/core/text_forms.h"

namespace game {

class ShopCard : public engine::Component {
public:
    // Which item: "Red", "Bat", "Druid", "Knight", "Werewolf", "Wizard",
    // "Fire", "Ice", "Poison" or "Thunder".
    std::string item;
    static constexpr std::array<std::string_view, 10> kItems = {
        "Red", "Bat", "Druid", "Knight", "Werewolf", "Wizard", "Fire", "Ice", "Poison", "Thunder"};
    // Shown on the worn item's card only.
    engine::EntityRef wornMark;
    // The words of an owned item: "Worn" or "Wear". Hidden while not owned.
    engine::ComponentRef<engine::Label> stateText;
    // The select button's face (characters): the worn plate or its own.
    engine::ComponentRef<engine::Image> selectFace;
    // The buy button's face, its price and the price's star: greyed when the
    // balance does not cover the price.
    engine::ComponentRef<engine::Image> buyFace;
    engine::ComponentRef<engine::Label> priceText;
    engine::ComponentRef<engine::Image> priceStar;
    // The price line under the name ("Free", "5 stars").
    engine::ComponentRef<engine::Label> priceLine;
    engine::Picture wornPicture{{"button_worn.png"}};
    engine::Picture greyPicture{{"button_grey.png"}};
    // The price's star on a greyed button: the empty, grey star.
    engine::Picture greyStarPicture{{"star_empty.png"}};

    // The worn plate's words: the cards' dark ink.
    static constexpr glm::vec4 kWornText{0.29f, 0.23f, 0.54f, 1.0f};

    static constexpr std::string_view kTypeName = "ShopCard";
    static void Describe(engine::Schema<ShopCard>& s);

    void Show(text_forms::ItemState state, int32_t price);
    std::optional<text_forms::ItemState> State() const { return state_; }

private:
    struct Authored {
        engine::Picture select, buy, star;
        glm::vec4 stateColor{1.0f}, priceColor{1.0f}, starColor{1.0f};
    };
    void KeepAuthored();
    std::optional<Authored> authored_;
    std::optional<text_forms::ItemState> state_;
};

}  // namespace game
