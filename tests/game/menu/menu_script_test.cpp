/*
 * Drives the menu through the Menu fixture: a test seeds the store, opens the menu, presses
 * handlers by name, then reads back labels, shown entities, sounds, logs and stored keys. Values
 * that the start screen shows must be in the store before Open, while the shop screens are
 * prepared when their own switch is pressed. Purchases and the advert both change TotalStars, so
 * the tests compare the stored number with the labels that show it. Quiet is called before a press
 * whose sound matters, which leaves out sounds from earlier steps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu_fixture.h"

using menufx::kModels;
using menufx::kTabs;
using menufx::Menu;

namespace {

// Returns the whole store, so comparing it also catches a key that should not have been written,
// not just a wrong value.
std::map<std::string, engine::KeyValueStore::Value> Keys(Menu& m) { return m.store.All(); }

}  // namespace

// Covers both valid and damaged saves. Outfit numbers select the model, 3 for the Knight and 5 for
// the Wizard, while numbers outside the known range leave Red on stage as the scene has it.
TEST(MenuStartUp, ShowsBalanceAndWornCharacterFromTheStore) {
    struct Case {
        const char* what;
        std::map<std::string, int32_t> saved;
        // Kept apart from the saved map because that map can hold only numbers.
        const char* textBalance;  // a text where the balance belongs, or null
        std::string balance;
        std::string models;
    } cases[] = {
        {"fresh install", {}, nullptr, "0", "StartRed"},
        {"the Knight worn", {{"PlayerOutfit", 3}, {"TotalStars", 17}}, nullptr, "17", "StartKnight"},
        {"the Wizard worn", {{"PlayerOutfit", 5}}, nullptr, "0", "StartWizard"},
        {"an outfit of 9 leaves the stage as authored", {{"PlayerOutfit", 9}}, nullptr, "0", "StartRed"},
        {"a negative outfit too", {{"PlayerOutfit", -1}}, nullptr, "0", "StartRed"},
        {"a negative balance counts as 0", {{"TotalStars", -4}}, nullptr, "0", "StartRed"},
        {"a text where the balance belongs reads as 0", {}, "lots", "0", "StartRed"},
    };
    for (const auto& c : cases) {
        Menu m(c.saved);
        // Has to come before Open, which is when the menu reads the balance.
        if (c.textBalance) m.store.SetText("TotalStars", c.textBalance);
        m.Open();
        EXPECT_EQ(m.Text("StartBalance"), c.balance) << c.what;
        // The script's own amount must be cleaned up like the label: a stored -4 gives 0 in both,
        // so later spending starts from 0.
        EXPECT_EQ(m.Script().totalStarsAmount, std::stoi(c.balance)) << c.what;
        EXPECT_EQ(m.ShownOf(kModels), c.models) << c.what;
        EXPECT_EQ(m.ShownOf(kTabs), "StartTab StartStage") << c.what;
        EXPECT_EQ(m.Sounds(), "") << c.what;
    }
}

// Opening the menu must set up the advert and ask for a video without waiting for a press. No
// frame has run yet, so the request is still Loading here.
TEST(MenuStartUp, PreparesTheRewardedVideo) {
    Menu m;
    m.Open();
    EXPECT_TRUE(m.ads.IsInitialized());
    EXPECT_EQ(m.Script().rewardBasedVideo, &m.ads.Rewarded());
    EXPECT_EQ(m.Script().appID, m.ads.Identifiers().appId);
    EXPECT_EQ(m.ads.Rewarded().State(), engine::AdState::Loading);
    EXPECT_EQ(m.ads.Rewarded().AdUnitId(), m.ads.Identifiers().rewardedAdUnitId);
    // One subscription for each notice the menu listens to; a handler left out or added twice
    // changes the count.
    EXPECT_EQ(m.ads.Rewarded().SubscriptionCount(), 3u);
}

// Each row names a handler, the screens it starts from and the exact set shown afterwards. A level
// page needs two entities: WorldToBeach hides WorldsTab and shows both LevelTab and BeachTab, and
// BeachToWorld reverses that.
TEST(MenuScreens, EverySwitchHidesAndShowsItsScreensWithTheButtonSound) {
    struct Case {
        const char* handler;
        std::vector<std::string> before;  // the screens shown when it is pressed
        std::string after;
    } cases[] = {
        {"StartToWorld", {"StartTab", "StartStage"}, "WorldsTab"},
        {"StartToCharacter", {"StartTab", "StartStage"}, "CharacterTab"},
        {"StartToSpells", {"StartTab", "StartStage"}, "SpellsTab"},
        {"StartToHowToPlay", {"StartTab", "StartStage"}, "HowToPlayTab"},
        {"StartToRate", {"StartTab", "StartStage"}, "RateTab"},
        {"StartToBossBattle", {"StartTab", "StartStage"}, "BossBattleTab"},
        {"WorldToStart", {"WorldsTab"}, "StartTab StartStage"},
        {"CharacterToStart", {"CharacterTab"}, "StartTab StartStage"},
        {"SpellsToStart", {"SpellsTab"}, "StartTab StartStage"},
        {"HowToPlayToStart", {"HowToPlayTab"}, "StartTab StartStage"},
        {"RateToStart", {"RateTab"}, "StartTab StartStage"},
        {"BossBattleToStart", {"BossBattleTab"}, "StartTab StartStage"},
        {"WorldToBeach", {"WorldsTab"}, "LevelTab BeachTab"},
        {"WorldToSnow", {"WorldsTab"}, "LevelTab SnowTab"},
        {"WorldToDesert", {"WorldsTab"}, "LevelTab DesertTab"},
        {"WorldToFlat", {"WorldsTab"}, "LevelTab FlatTab"},
        {"BeachToWorld", {"LevelTab", "BeachTab"}, "WorldsTab"},
        {"SnowToWorld", {"LevelTab", "SnowTab"}, "WorldsTab"},
        {"DeserToWorld", {"LevelTab", "DesertTab"}, "WorldsTab"},
        {"FlatToWorld", {"LevelTab", "FlatTab"}, "WorldsTab"},
    };
    for (const auto& c : cases) {
        Menu m;
        m.Open();
        // Clears every screen and then shows just the starting ones, so a switch deep in the menu
        // can be tested without walking there. Anything the handler forgets to hide stays in the
        // result.
        for (const auto& t : kTabs) m.Named(t).SetActive(false);
        for (const auto& t : c.before) m.Named(t).SetActive(true);
        m.Press(c.handler);
        EXPECT_EQ(m.ShownOf(kTabs), c.after) << c.handler;
        // Opening the menu is silent, so this is the sound of the one press.
        EXPECT_EQ(m.Sounds(), "ButtonAudio") << c.handler;
    }
}

TEST(MenuScreens, ShopScreensArePreparedAsTheyOpen) {
    // Mixes bought, unbought and damaged flags: KnightShop is 1, BatShop is absent and
    // PoisonUnlocked is 2.
    Menu m({{"TotalStars", 12}, {"KnightShop", 1}, {"IceUnlocked", 1}, {"PoisonUnlocked", 2}});
    m.Open();
    m.Press("StartToCharacter");
    EXPECT_EQ(m.Text("CharacterBalance"), "12");
    // A character has two buttons and the flag decides which is shown, so the Knight offers
    // selection while the Bat still offers purchase.
    EXPECT_EQ(m.ShownOf({"BatBuy", "BatSelect", "KnightBuy", "KnightSelect"}), "BatBuy KnightSelect");
    m.Press("CharacterToStart");
    m.Press("StartToSpells");
    EXPECT_EQ(m.Text("SpellsBalance"), "12");
    // Only a flag of exactly 1 counts as bought; the buttons are never shown by the shop.
    EXPECT_EQ(m.ShownOf({"SpellFireBuy", "SpellIceBuy", "SpellPoisonBuy", "SpellThunderBuy"}),
              "SpellFireBuy SpellPoisonBuy SpellThunderBuy");
}

TEST(MenuScreens, BackFromTheCharacterShopRereadsBalanceAndShowsTheSelection) {
    Menu m({{"TotalStars", 5}, {"KnightShop", 1}});
    m.Open();
    m.Press("StartToCharacter");
    // The Knight is already bought, so this press only selects and the balance of 5 is not spent.
    m.Press("BuySelectKnight");
    // A level finished elsewhere would change the store under the menu; the
    // start screen shows what the store holds when the player comes back.
    m.store.SetInt("TotalStars", 9);
    // Going back must read the store again; a cached amount would still show 5 here instead of 9.
    m.Press("CharacterToStart");
    EXPECT_EQ(m.Text("StartBalance"), "9");
    EXPECT_EQ(m.ShownOf(kModels), "StartKnight");
}

// A character costs 5 stars, and the bought flag alone decides whether a press buys or selects.
// With 12 stars, the first Bat press leaves 7 and sets BatShop; the next two set PlayerOutfit to 1
// and charge nothing.
TEST(CharacterShop, BuysOrSelectsByTheBoughtFlagAlone) {
    struct Case {
        const char* what;
        std::map<std::string, int32_t> saved;
        std::vector<std::string> presses;
        std::map<std::string, engine::KeyValueStore::Value> keys;  // the whole store afterwards
        std::string buttons;                                       // Bat's buy and select buttons shown
        std::string sounds;                                        // of the last press
    } cases[] = {
        {"a balance of 4 is too low", {{"TotalStars", 4}}, {"BuySelectBat"}, {{"TotalStars", 4}}, "BatBuy", "FailedAudio"},
        {"a negative balance too", {{"TotalStars", -3}}, {"BuySelectBat"}, {{"TotalStars", -3}}, "BatBuy", "FailedAudio"},
        {"exactly 5 buys and leaves 0",
         {{"TotalStars", 5}},
         {"BuySelectBat"},
         {{"TotalStars", 0}, {"BatShop", 1}},
         "BatSelect",
         "BuyAudio"},
        {"buy, then select twice",
         {{"TotalStars", 12}},
         {"BuySelectBat", "BuySelectBat", "BuySelectBat"},
         {{"TotalStars", 7}, {"BatShop", 1}, {"PlayerOutfit", 1}},
         "BatSelect",
         "SelectAudio"},
        {"a bought character is selected whatever the balance",
         {{"TotalStars", 0}, {"BatShop", 1}},
         {"BuySelectBat"},
         {{"TotalStars", 0}, {"BatShop", 1}, {"PlayerOutfit", 1}},
         "BatSelect",
         "SelectAudio"},
        {"Red is free",
         {{"PlayerOutfit", 4}, {"WerewolfShop", 1}},
         {"SelectRed"},
         {{"PlayerOutfit", 0}, {"WerewolfShop", 1}},
         "BatBuy",
         "SelectAudio"},
        {"the Wizard has its own flag and number",
         {{"TotalStars", 10}},
         {"BuySelectWizard", "BuySelectWizard"},
         {{"TotalStars", 5}, {"WizardShop", 1}, {"PlayerOutfit", 5}},
         "BatBuy",
         "SelectAudio"},
    };
    for (const auto& c : cases) {
        Menu m(c.saved);
        m.Open();
        m.Press("StartToCharacter");
        for (const auto& p : c.presses) {
            // Cleared before every press, so the sound checked after the loop belongs to the last
            // one alone.
            m.Quiet();
            m.Press(p);
        }
        // A refused press must leave the store exactly as seeded, and a first purchase must not
        // add PlayerOutfit.
        EXPECT_EQ(Keys(m), c.keys) << c.what;
        // Only the Bat's buttons are read, so the Wizard row also shows that buying one character
        // leaves another's buttons alone.
        EXPECT_EQ(m.ShownOf({"BatBuy", "BatSelect"}), c.buttons) << c.what;
        EXPECT_EQ(m.Sounds(), c.sounds) << c.what;
        // A balance below 0 is shown, and spent, as 0.
        const int32_t balance =
            c.keys.count("TotalStars") ? std::get<int32_t>(c.keys.at("TotalStars")) : 0;
        EXPECT_EQ(m.Text("CharacterBalance"), std::to_string(std::max(balance, 0))) << c.what;
    }
}

// The Druid, outfit 2, stays worn while the Knight is bought for 5 of the 6 stars.
TEST(CharacterShop, APurchaseDoesNotSelect) {
    Menu m({{"TotalStars", 6}, {"PlayerOutfit", 2}, {"DruidShop", 1}});
    m.Open();
    m.Press("StartToCharacter");
    m.Press("BuySelectKnight");
    EXPECT_EQ(m.store.GetInt("KnightShop"), 1);
    EXPECT_EQ(m.store.GetInt("PlayerOutfit"), 2);
    // Read while the character shop is still open: the purchase updates the start screen's label
    // too, not just the shop's own.
    EXPECT_EQ(m.Text("StartBalance"), "1");
    m.Press("CharacterToStart");
    EXPECT_EQ(m.ShownOf(kModels), "StartDruid");
}

// Follows one store across two openings of the menu. Spells cost 5 each, so 11 stars pay for Fire
// and Thunder, going to 6 and then 1, and Ice is refused.
TEST(SpellShop, BuyingHidesTheButtonAtOnceAndOnTheNextVisit) {
    Menu m({{"TotalStars", 11}});
    m.Open();
    m.Press("StartToSpells");
    m.Quiet();
    m.Press("SpellFireBuy");
    EXPECT_EQ(m.store.GetInt("FireUnlocked"), 1);
    EXPECT_EQ(m.store.GetInt("TotalStars"), 6);
    EXPECT_EQ(m.Text("SpellsBalance"), "6");
    EXPECT_EQ(m.Text("StartBalance"), "6");
    EXPECT_FALSE(m.Shown("SpellFireBuy"));
    EXPECT_EQ(m.Sounds(), "BuyAudio");

    m.Open();  // the menu loaded again
    EXPECT_TRUE(m.Shown("SpellFireBuy")) << "the scene shows all four; the shop hides them as it opens";
    m.Press("StartToSpells");
    // The bought state comes from the FireUnlocked key, since the reopened scene itself shows the
    // button again.
    EXPECT_FALSE(m.Shown("SpellFireBuy"));
    EXPECT_TRUE(m.Shown("SpellIceBuy"));
    m.Quiet();
    // Spends the balance down to 1 so that the next purchase must fail.
    m.Press("SpellThunderBuy");
    m.Quiet();
    m.Press("SpellIceBuy");  // 1 star left
    EXPECT_EQ(m.Sounds(), "FailedAudio");
    EXPECT_EQ(m.store.GetInt("IceUnlocked"), 0);
    EXPECT_EQ(m.store.GetInt("TotalStars"), 1);
    EXPECT_TRUE(m.Shown("SpellIceBuy"));
}

// A purchase takes two writes, the flag and the balance, and either may be refused. Whatever
// fails, the player must end with the full 8 stars and no flag. When only TotalStars is refused
// the flag has already been kept, so it has to be taken back, or the item would be free.
TEST(Shop, APurchaseTheStoreDoesNotKeepChangesNothing) {
    struct Case {
        const char* what;
        std::set<std::string> refused;  // empty: every write refused
        const char* screen;
        const char* press;
        const char* flag;
        const char* buyButton;
    } cases[] = {
        {"every write refused, a character", {}, "StartToCharacter", "BuySelectBat", "BatShop", "BatBuy"},
        {"every write refused, a spell", {}, "StartToSpells", "SpellFireBuy", "FireUnlocked", "SpellFireBuy"},
        {"the balance refused after the flag was kept, a character", {"TotalStars"}, "StartToCharacter",
         "BuySelectDruid", "DruidShop", "DruidBuy"},
        {"the balance refused after the flag was kept, a spell", {"TotalStars"}, "StartToSpells", "SpellPoisonBuy",
         "PoisonUnlocked", "SpellPoisonBuy"},
        {"the flag refused", {"WizardShop"}, "StartToCharacter", "BuySelectWizard", "WizardShop", "WizardBuy"},
    };
    for (const auto& c : cases) {
        Menu m({{"TotalStars", 8}});
        m.Open();
        m.Press(c.screen);
        // Refusals start after the shop is open, so the seeded 8 stars are in place and only the
        // purchase meets them. An empty set turns on refusal of every write.
        m.store.refuseAll = c.refused.empty();
        m.store.refused = c.refused;
        m.Quiet();
        m.Press(c.press);
        EXPECT_EQ(m.store.GetInt("TotalStars"), 8) << c.what;
        EXPECT_EQ(m.store.GetInt(c.flag), 0) << c.what;
        // The amount held by the script has to match the store as well, or the next purchase would
        // be judged against stars that were never spent on record.
        EXPECT_EQ(m.Script().totalStarsAmount, 8) << c.what;
        EXPECT_EQ(m.Text("StartBalance"), "8") << c.what;
        const char* shopBalance = std::string(c.screen) == "StartToSpells" ? "SpellsBalance" : "CharacterBalance";
        EXPECT_EQ(m.Text(shopBalance), "8") << c.what;
        EXPECT_TRUE(m.Shown(c.buyButton)) << c.what;
        EXPECT_EQ(m.Sounds(), "FailedAudio") << c.what;
        // Exactly one log line, so a failure on the second write is not reported twice.
        EXPECT_EQ(m.LogCount("nothing was bought"), 1) << c.what;
    }
}

// The stars come from the press and not from the reward notice: 3 becomes 5 while the video is
// still showing, and stays 5 after it closes.
TEST(MenuAdvert, GrantsTwoStarsAtThePressAndHidesItsButtonUntilTheMenuOpensAgain) {
    Menu m({{"TotalStars", 3}});
    m.ads.SetRewarded(engine::ScriptedAdNetwork::RewardedMode::Ready);
    m.Open();
    // Gives the requested video a frame to finish loading; the press shows a video only once it is
    // loaded.
    m.Frames(1);
    m.Quiet();
    m.Press("StartAdReward");
    EXPECT_EQ(m.ads.Showing(), engine::AdKind::Rewarded);
    EXPECT_EQ(m.store.GetInt("TotalStars"), 5);
    EXPECT_EQ(m.Text("StartBalance"), "5");
    EXPECT_FALSE(m.Shown("StartAdReward"));
    EXPECT_EQ(m.Sounds(), "BuyAudio");

    // The reward notice grants nothing more; its closing asks for the next video.
    ASSERT_TRUE(m.ads.Close());
    // Delivers the notices from closing, and lets the follow-up request finish, which is why the
    // state is Loaded below.
    m.Frames(1);
    EXPECT_EQ(m.store.GetInt("TotalStars"), 5);
    EXPECT_EQ(m.LogCount("HandleRewardBasedVideoRewarded event received for 1 Reward"), 1);
    EXPECT_EQ(m.ads.Rewarded().State(), engine::AdState::Loaded);
    EXPECT_FALSE(m.Shown("StartAdReward"));

    // Opening the menu again brings the button back, while the balance is read from the store and
    // keeps the earlier grant.
    m.Open();
    EXPECT_TRUE(m.Shown("StartAdReward"));
    EXPECT_EQ(m.Text("StartBalance"), "5");
}

// The video is still loading when the button is pressed, so there is nothing to show. No stars are
// granted and the button stays, letting the player try again.
TEST(MenuAdvert, AVideoNotLoadedOnlyAsksForANewOne) {
    Menu m({{"TotalStars", 3}});
    m.Open();
    // Opening the menu has already made a request, so the test measures the increase and not the
    // total.
    const size_t loadsBefore = m.TraceLines({"\"call\":\"rewarded.load\""}).size();
    m.Quiet();
    m.Press("StartAdReward");
    EXPECT_EQ(m.TraceLines({"\"call\":\"rewarded.load\""}).size(), loadsBefore + 1);
    EXPECT_TRUE(m.TraceLines({"\"call\":\"rewarded.show\""}).empty());
    EXPECT_EQ(m.store.GetInt("TotalStars"), 3);
    EXPECT_TRUE(m.Shown("StartAdReward"));
    EXPECT_EQ(m.Sounds(), "");
}

TEST(MenuAdvert, AFailedLoadIsLoggedAndTriedAgain) {
    Menu m;
    m.Open();
    // Set after Open and before the first frame, so the request already under way is the one that
    // fails.
    m.ads.SetRewarded(engine::ScriptedAdNetwork::RewardedMode::Fail, "No fill");
    const size_t loadsBefore = m.TraceLines({"\"call\":\"rewarded.load\""}).size();
    m.Frames(1);
    EXPECT_EQ(m.LogCount("HandleRewardBasedVideoFailedToLoad event received with message: No fill"), 1);
    // One failure leads to one new request within this frame, not to a run of them.
    EXPECT_EQ(m.TraceLines({"\"call\":\"rewarded.load\""}).size(), loadsBefore + 1);
}

// 2147483647 is the largest int32_t, so adding the two stars directly would overflow; the stored
// balance has to stay at that value.
TEST(MenuAdvert, ABalanceAtTheLimitDoesNotWrap) {
    Menu m({{"TotalStars", 2147483647}});
    m.ads.SetRewarded(engine::ScriptedAdNetwork::RewardedMode::Ready);
    m.Open();
    m.Press("StartAdReward");
    EXPECT_EQ(m.store.GetInt("TotalStars"), 2147483647);
}

TEST(MenuStoreLink, RateOpensTheGamesPageInTheAppStore) {
    Menu m;
    m.Open();
    m.Press("RateButton");
    // The fixture records the address, so the test can check that one press opens exactly one
    // page.
    ASSERT_EQ(m.openedUrls.size(), 1u);
    EXPECT_EQ(m.openedUrls[0], "market://details?id=com.shardhop.test");
    EXPECT_EQ(Keys(m).size(), 0u) << "opening the page writes nothing";
}
