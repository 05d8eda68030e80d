/*
 * Draws one shop card for an item state and a price. Show has KeepAuthored remember the scene's
 * own pictures and colours, then applies either the state's look or the remembered one, so a card
 * can change state in any order and still get its first look back.
 */
#include "game/menu/shop_card.h"

#include <vector>

#include "engine/scene/entity.h"
#include "game/core/author_refs.h"
#include "game/core/greyed_look.h"

namespace game {

void ShopCard::Describe(engine::Schema<ShopCard>& s) {
    s.Field("item", &ShopCard::item).OneOf(std::vector<std::string>(kItems.begin(), kItems.end()));
    s.Field("wornMark", &ShopCard::wornMark).Required("the mark of the worn item");
    s.Field("stateText", &ShopCard::stateText).Required("the words of an owned item");
    // These five are not required: Show skips whichever parts a card lacks.
    s.Field("selectFace", &ShopCard::selectFace);
    s.Field("buyFace", &ShopCard::buyFace);
    s.Field("priceText", &ShopCard::priceText);
    s.Field("priceStar", &ShopCard::priceStar);
    s.Field("priceLine", &ShopCard::priceLine);
    s.Field("wornPicture", &ShopCard::wornPicture).Required("the face of the worn item's button");
    s.Field("greyPicture", &ShopCard::greyPicture).Required("the face of a button out of reach");
    s.Field("greyStarPicture", &ShopCard::greyStarPicture).Required("the price's star out of reach");
}

void ShopCard::KeepAuthored() {
    // Saving happens once only. A second run could take a greyed or worn look for the authored
    // one.
    if (authored_) return;
    Authored a;
    if (const engine::Image* i = selectFace.Get()) a.select = i->GetPicture();
    if (const engine::Image* i = buyFace.Get()) a.buy = i->GetPicture();
    if (const engine::Label* l = stateText.Get()) a.stateColor = l->color;
    if (const engine::Label* l = priceText.Get()) a.priceColor = l->color;
    if (const engine::Image* i = priceStar.Get()) {
        a.star = i->GetPicture();
        a.starColor = i->color;
    }
    authored_ = a;
}

void ShopCard::Show(text_forms::ItemState state, int32_t price) {
    using text_forms::ItemState;
    KeepAuthored();
    state_ = state;
    const bool worn = state == ItemState::Worn;
    // Worn implies owned, so both states show the words.
    const bool owned = worn || state == ItemState::Owned;
    const bool outOfReach = state == ItemState::Unaffordable;

    // The qualifier is needed because the member Show hides the free function of that name.
    game::Show(wornMark, worn);
    if (engine::Label* l = stateText.Get()) {
        l->GetEntity().SetActive(owned);
        l->SetText(text_forms::ItemAction(state, price));
        // The worn plate is light: its words take the cards' ink.
        l->color = worn && selectFace ? kWornText : authored_->stateColor;
    }
    if (engine::Image* i = selectFace.Get()) i->SetPicture(worn ? wornPicture : authored_->select);
    // Only an unaffordable item is greyed; when the balance covers the price again, the next call
    // restores the authored face, text colour and star.
    if (engine::Image* i = buyFace.Get()) i->SetPicture(outOfReach ? greyPicture : authored_->buy);
    if (engine::Label* l = priceText.Get()) {
        l->SetText(text_forms::Number(price));
        l->color = outOfReach ? greyed::kText : authored_->priceColor;
    }
    if (engine::Image* i = priceStar.Get()) {
        i->SetPicture(outOfReach ? greyStarPicture : authored_->star);
        i->color = outOfReach ? greyed::kPicture : authored_->starColor;
    }
    if (engine::Label* l = priceLine.Get()) l->SetText(text_forms::Price(price));
}

}  // namespace game
