// What each shop card shows after the shop opens and after each press: the
// worn item's mark and "Worn", "Wear" on the other owned characters, the
// price on the rest, greyed when the balance does not cover it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/menu/shop_card.h"
#include "menu_fixture.h"

using menufx::Menu;

namespace {

// Cards() reports in this order, so the expected strings below list their words the same way. Each
// name plus "Card" is also the name of an entity. The saved PlayerOutfit values 1 and 3 match the
// positions of Bat and Knight here.
const std::vector<std::string> kItems = {"Red", "Bat",  "Druid",  "Knight", "Werewolf",
                                         "Wizard", "Fire", "Ice", "Poison", "Thunder"};

// One word per card: "Knight:Worn*" (worn, with its mark), "Bat:Wear",
// "Druid:5" (for sale), "Druid:5~" (greyed: grey face, faded price, grey star).
std::string Cards(Menu& m) {
    std::string out;
    for (const std::string& item : kItems) {
        game::ShopCard& c = *m.Named(item + "Card").Get<game::ShopCard>();
        std::string word = item + ":";
        // A showing state text wins over the price, so an owned card's price and grey signs are
        // not looked at. With no state text showing and no price label, the word is just the name
        // and its colon.
        if (c.stateText.Get()->GetEntity().ActiveSelf()) {
            word += c.stateText.Get()->Text();
        } else if (engine::Label* price = c.priceText.Get()) {
            word += price->Text();
            const bool greyFace = c.buyFace.Get()->GetPicture().path == "button_grey.png";
            const bool greyStar = c.priceStar.Get()->GetPicture().path == "star_empty.png";
            const bool faded = price->color.w < 1.0f;
            // The three signs have to change together. If one disagrees with the face, the word
            // gets a tail that no expected string has: a grey face beside a full-strength price of
            // 5 reads "5(half greyed)~".
            if (greyFace != greyStar || greyFace != faded) word += "(half greyed)";
            if (greyFace) word += "~";
        }
        // Added whatever the text says, so a mark left behind on an unworn card reads "Wear*" and
        // fails the comparison.
        if (c.wornMark.Get()->ActiveSelf()) word += "*";
        out += (out.empty() ? "" : " ") + word;
    }
    return out;
}

}  // namespace

TEST(ShopCards, ShowWornOwnedAffordableAndGreyed) {
    struct Case {
        const char* what;
        // What the store holds before the menu opens; empty is a fresh install. TotalStars is the
        // balance: with each price at 5, a balance of 5 leaves the prices plain and 4 greys them.
        std::map<std::string, int32_t> saved;
        std::vector<std::string> presses;  // after both shops were opened
        std::string cards;
        std::string sounds;
    } cases[] = {
        {"fresh install: Red worn, everything else out of reach",
         {},
         {},
         "Red:Worn* Bat:5~ Druid:5~ Knight:5~ Werewolf:5~ Wizard:5~ Fire:5~ Ice:5~ Poison:5~ Thunder:5~",
         ""},
        {"a save with the Knight worn, the Bat owned, Fire bought and exactly the price left",
         {{"TotalStars", 5}, {"KnightShop", 1}, {"BatShop", 1}, {"PlayerOutfit", 3}, {"FireUnlocked", 1}},
         {},
         "Red:Wear Bat:Wear Druid:5 Knight:Worn* Werewolf:5 Wizard:5 Fire:Worn* Ice:5 Poison:5 Thunder:5",
         ""},
        {"buying the Bat: owned, not worn; the balance of 7 drops to 2 and greys the rest",
         {{"TotalStars", 7}},
         {"BuySelectBat"},
         "Red:Worn* Bat:Wear Druid:5~ Knight:5~ Werewolf:5~ Wizard:5~ Fire:5~ Ice:5~ Poison:5~ Thunder:5~",
         "BuyAudio"},
        {"wearing it moves the mark",
         {{"TotalStars", 12}, {"BatShop", 1}},
         {"BuySelectBat"},
         "Red:Wear Bat:Worn* Druid:5 Knight:5 Werewolf:5 Wizard:5 Fire:5 Ice:5 Poison:5 Thunder:5",
         "SelectAudio"},
        {"and back to Red",
         {{"BatShop", 1}, {"PlayerOutfit", 1}},
         {"SelectRed"},
         "Red:Worn* Bat:Wear Druid:5~ Knight:5~ Werewolf:5~ Wizard:5~ Fire:5~ Ice:5~ Poison:5~ Thunder:5~",
         "SelectAudio"},
        {"a greyed button only plays the failed sound",
         {{"TotalStars", 4}},
         {"BuySelectDruid", "SpellIceBuy"},
         "Red:Worn* Bat:5~ Druid:5~ Knight:5~ Werewolf:5~ Wizard:5~ Fire:5~ Ice:5~ Poison:5~ Thunder:5~",
         "FailedAudio"},
        {"a spell bought is worn at once",
         {{"TotalStars", 6}},
         {"SpellFireBuy"},
         "Red:Worn* Bat:5~ Druid:5~ Knight:5~ Werewolf:5~ Wizard:5~ Fire:Worn* Ice:5~ Poison:5~ Thunder:5~",
         "BuyAudio"},
        {"an outfit the shop never writes: Red is what the stage and hero show",
         {{"PlayerOutfit", 9}, {"TotalStars", 5}},
         {},
         "Red:Worn* Bat:5 Druid:5 Knight:5 Werewolf:5 Wizard:5 Fire:5 Ice:5 Poison:5 Thunder:5",
         ""},
        {"a spell flag the shop never writes is not bought (its button stays)",
         {{"IceUnlocked", 2}, {"TotalStars", 5}},
         {},
         "Red:Worn* Bat:5 Druid:5 Knight:5 Werewolf:5 Wizard:5 Fire:5 Ice:5 Poison:5 Thunder:5",
         ""},
    };
    for (const auto& c : cases) {
        // A new menu for each case, so one case's purchases and sounds don't reach the next.
        Menu m(c.saved);
        m.Open();
        // Both shops are visited, by way of the start screen, because Cards() reads outfits and
        // spells alike.
        m.Press("StartToCharacter");
        m.Press("CharacterToStart");
        m.Press("StartToSpells");
        // Comes after the navigation and before the presses, so that the expected sounds name only
        // what the presses played.
        m.Quiet();
        for (const std::string& p : c.presses) m.Press(p);
        EXPECT_EQ(Cards(m), c.cards) << c.what;
        EXPECT_EQ(m.Sounds(), c.sounds) << c.what;
    }
}

TEST(ShopCards, AGreyedCardGetsItsAuthoredLookBack) {
    // The balance rises past the price (the advert's 2 stars): the next visit
    // shows the buy face, price and star as the scene made them.
    Menu m({{"TotalStars", 3}});
    m.ads.SetRewarded(engine::ScriptedAdNetwork::RewardedMode::Ready);
    m.Open();
    m.Press("StartToCharacter");
    // 3 stars against a price of 5. The grey state has to be seen first: the checks below would
    // also pass on a card that was never greyed.
    EXPECT_EQ(m.Named("BatCard").Get<game::ShopCard>()->State(), game::text_forms::ItemState::Unaffordable);
    m.Press("CharacterToStart");
    m.Frames(2);
    // The reward takes the balance from 3 to 5, exactly the price, which already counts as
    // affordable.
    m.Press("StartAdReward");
    m.Press("StartToCharacter");
    game::ShopCard& bat = *m.Named("BatCard").Get<game::ShopCard>();
    EXPECT_EQ(bat.State(), game::text_forms::ItemState::Affordable);
    EXPECT_EQ(bat.buyFace.Get()->GetPicture().path, "button_orange.png");
    EXPECT_EQ(bat.priceStar.Get()->GetPicture().path, "star_yellow.png");
    // The whole colour is compared here, while Cards() looks only at the opacity.
    EXPECT_EQ(bat.priceText.Get()->color, glm::vec4(1.0f));
    EXPECT_EQ(bat.priceText.Get()->Text(), "5");
}
