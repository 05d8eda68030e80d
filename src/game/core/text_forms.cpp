/*
 * Builds the on-screen texts from plain numbers, with Count() choosing the noun form and the
 * battle texts raising negative numbers to 0 before formatting.
 */
#include "game/core/text_forms.h"

#include <algorithm>

namespace game::text_forms {

std::string Count(int64_t n, std::string_view one, std::string_view many) {
    return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

std::string Number(int64_t n) { return std::to_string(n); }

std::string LevelTitle(std::string_view numberText) { return "Level " + std::string(numberText); }

ItemState ShopItemState(bool owned, bool worn, int32_t balance, int32_t price) {
    // Ownership is decided first, so price and balance matter only for items not owned, and worn
    // is ignored for those. A balance equal to the price is enough.
    if (owned) return worn ? ItemState::Worn : ItemState::Owned;
    return balance >= price ? ItemState::Affordable : ItemState::Unaffordable;
}

std::string ItemAction(ItemState state, int32_t price) {
    switch (state) {
    case ItemState::Worn: return "Worn";
    case ItemState::Owned: return "Wear";
    case ItemState::Affordable:
    // Both for-sale states show the price; the text does not tell them apart.
    case ItemState::Unaffordable: break;
    }
    return Number(price);
}

std::string Price(int32_t stars) { return stars <= 0 ? std::string("Free") : Count(stars, "star", "stars"); }

std::string BossGoal() { return "Defeat the boss"; }

std::string WavesGoal(int32_t waves) { return "Survive " + Count(std::max(waves, 0), "wave", "waves"); }

std::string BossHealth(int32_t left, int32_t of) {
    // Each number is limited on its own: -2 of 10 reads "Boss 0/10", and 12 of 10 stays "Boss
    // 12/10".
    return "Boss " + Number(std::max(left, 0)) + "/" + Number(std::max(of, 0));
}

std::string Wave(int32_t wave, int32_t of) { return "Wave " + Number(std::max(wave, 0)) + " of " + Number(std::max(of, 0)); }

std::string MinionsLeft(int32_t left) { return Count(std::max(left, 0), "minion left", "minions left"); }

}  // namespace game::text_forms
