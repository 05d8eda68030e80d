/*
 * Runs the menu from button presses: each operation reads or writes the key-value store, then
 * brings labels, models and buttons into line with it. The shops and the advert reward share
 * totalStarsAmount, which TotalStarsStart fills from the store, so it has to run after a balance
 * write and before anything redraws. Shop presses go through BuySelect or SpellBuy to Purchase,
 * and the screen changes only once Purchase reports that its writes were kept. Tables of member
 * pointers tie item numbers to their buttons, so one routine serves all characters and another all
 * spells.
 */
#include "game/menu/menu_script.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>

#include "engine/platform/debug_log.h"
#include "engine/services/platform_services.h"
#include "engine/scene/entity.h"
#include "engine/scene/runtime.h"
#include "engine/scene/scene.h"
#include "engine/store/store.h"
#include "game/core/author_refs.h"
#include "game/core/progress_keys.h"
#include "game/core/star_rating.h"
#include "game/core/text_forms.h"
#include "game/menu/shop_card.h"

namespace game {

namespace {

// A reference that resolves to nothing is skipped, so a missing label does not stop the rest of an
// update.
void SetNumber(const engine::ComponentRef<engine::Label>& label, int32_t value) {
    if (engine::Label* l = label.Get()) l->SetText(text_forms::Number(value));
}

// to_chars without a precision gives the shortest text that reads back as the same double,
// whatever the locale: 2.0 becomes "2" and 0.1 becomes "0.1". It writes no terminating zero, so
// the string is built from the start and end pointers.
std::string Decimal(double value) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, end) : std::string("?");
}

}  // namespace

// Outfit numbers start at 1 because 0 is Red, which has no buy button. The row order matters too:
// BuySelectBat takes row 0, BuySelectDruid row 1 and so on, so a moved row would make a button
// sell another outfit.
const std::array<MenuScript::ShopCharacter, 5> MenuScript::kCharacters = {{
    {1, &MenuScript::batBuy, &MenuScript::batSelect},
    {2, &MenuScript::druidBuy, &MenuScript::druidSelect},
    {3, &MenuScript::knightBuy, &MenuScript::knightSelect},
    {4, &MenuScript::werewolfBuy, &MenuScript::werewolfSelect},
    {5, &MenuScript::wizardBuy, &MenuScript::wizardSelect},
}};

// Spell numbers also start at 1, and SpellBuy subtracts 1 to index keys::kBoughtSpells. The
// SpellFireBuy family picks rows by position, so the order here must stay in step with those
// methods.
const std::array<MenuScript::ShopSpell, 4> MenuScript::kSpells = {{
    {1, &MenuScript::fireSpellBuyButton},
    {2, &MenuScript::iceSpellBuyButton},
    {3, &MenuScript::poisonSpellBuyButton},
    {4, &MenuScript::thunderSpellBuyButton},
}};

// Each reference and operation is registered under a string of its own, so renaming a C++ member
// does not rename it for the schema. Change a string, odd spellings such as "DeserToWorld"
// included, only together with whatever refers to it. The balance and the advert settings are left
// out because they are filled at run time.
void MenuScript::Describe(engine::Schema<MenuScript>& s) {
    s.Field("startTab", &MenuScript::startTab).Required("a screen of the menu");
    s.Field("startCharacterTabObject", &MenuScript::startCharacterTabObject).Required("a screen of the menu");
    s.Field("worldsTab", &MenuScript::worldsTab).Required("a screen of the menu");
    s.Field("levelTab", &MenuScript::levelTab).Required("a screen of the menu");
    s.Field("beachTab", &MenuScript::beachTab).Required("a screen of the menu");
    s.Field("snowTab", &MenuScript::snowTab).Required("a screen of the menu");
    s.Field("desertTab", &MenuScript::desertTab).Required("a screen of the menu");
    s.Field("flatTab", &MenuScript::flatTab).Required("a screen of the menu");
    s.Field("characterTab", &MenuScript::characterTab).Required("a screen of the menu");
    s.Field("spellsTab", &MenuScript::spellsTab).Required("a screen of the menu");
    s.Field("howToPlayTab", &MenuScript::howToPlayTab).Required("a screen of the menu");
    s.Field("rateTab", &MenuScript::rateTab).Required("a screen of the menu");
    s.Field("bossBattleTab", &MenuScript::bossBattleTab).Required("a screen of the menu");
    s.Field("totalStarsAmountText", &MenuScript::totalStarsAmountText).Required("a star count shown");
    s.Field("buttonAudio", &MenuScript::buttonAudio).Required("a sound source");

    s.Field("adRewardButtonObject", &MenuScript::adRewardButtonObject).Required("the button of the rewarded advert");
    s.Field("startRedObject", &MenuScript::startRedObject).Required("an outfit shown on the start screen");
    s.Field("startBatObject", &MenuScript::startBatObject).Required("an outfit shown on the start screen");
    s.Field("startDruidObject", &MenuScript::startDruidObject).Required("an outfit shown on the start screen");
    s.Field("startKnightObject", &MenuScript::startKnightObject).Required("an outfit shown on the start screen");
    s.Field("startWerewolfObject", &MenuScript::startWerewolfObject).Required("an outfit shown on the start screen");
    s.Field("startWizardObject", &MenuScript::startWizardObject).Required("an outfit shown on the start screen");
    s.Field("batBuy", &MenuScript::batBuy).Required("the outfit's buy button");
    s.Field("druidBuy", &MenuScript::druidBuy).Required("the outfit's buy button");
    s.Field("knightBuy", &MenuScript::knightBuy).Required("the outfit's buy button");
    s.Field("werewolfBuy", &MenuScript::werewolfBuy).Required("the outfit's buy button");
    s.Field("wizardBuy", &MenuScript::wizardBuy).Required("the outfit's buy button");
    s.Field("batSelect", &MenuScript::batSelect).Required("the outfit's select button");
    s.Field("druidSelect", &MenuScript::druidSelect).Required("the outfit's select button");
    s.Field("knightSelect", &MenuScript::knightSelect).Required("the outfit's select button");
    s.Field("werewolfSelect", &MenuScript::werewolfSelect).Required("the outfit's select button");
    s.Field("wizardSelect", &MenuScript::wizardSelect).Required("the outfit's select button");
    s.Field("totalStarCharacterText", &MenuScript::totalStarCharacterText).Required("a star count shown");
    s.Field("totalStarSpellsText", &MenuScript::totalStarSpellsText).Required("a star count shown");
    s.Field("fireSpellBuyButton", &MenuScript::fireSpellBuyButton).Required("the spell's buy button");
    s.Field("iceSpellBuyButton", &MenuScript::iceSpellBuyButton).Required("the spell's buy button");
    s.Field("poisonSpellBuyButton", &MenuScript::poisonSpellBuyButton).Required("the spell's buy button");
    s.Field("thunderSpellBuyButton", &MenuScript::thunderSpellBuyButton).Required("the spell's buy button");
    s.Field("buyAudio", &MenuScript::buyAudio).Required("a sound source");
    s.Field("outfitSelectAudio", &MenuScript::outfitSelectAudio).Required("a sound source");
    s.Field("failedAudio", &MenuScript::failedAudio).Required("a sound source");

    // Operations take no arguments, which is why each shop item has a one-line method that passes
    // its table row on.
    s.Op("RateButton", &MenuScript::RateButton);
    s.Op("StartToWorld", &MenuScript::StartToWorld);
    s.Op("StartToCharacter", &MenuScript::StartToCharacter);
    s.Op("StartToSpells", &MenuScript::StartToSpells);
    s.Op("StartToHowToPlay", &MenuScript::StartToHowToPlay);
    s.Op("StartToRate", &MenuScript::StartToRate);
    s.Op("StartToBossBattle", &MenuScript::StartToBossBattle);
    s.Op("WorldToStart", &MenuScript::WorldToStart);
    s.Op("CharacterToStart", &MenuScript::CharacterToStart);
    s.Op("SpellsToStart", &MenuScript::SpellsToStart);
    s.Op("HowToPlayToStart", &MenuScript::HowToPlayToStart);
    s.Op("RateToStart", &MenuScript::RateToStart);
    s.Op("BossBattleToStart", &MenuScript::BossBattleToStart);
    s.Op("WorldToBeach", &MenuScript::WorldToBeach);
    s.Op("WorldToSnow", &MenuScript::WorldToSnow);
    s.Op("WorldToDesert", &MenuScript::WorldToDesert);
    s.Op("WorldToFlat", &MenuScript::WorldToFlat);
    s.Op("BeachToWorld", &MenuScript::BeachToWorld);
    s.Op("SnowToWorld", &MenuScript::SnowToWorld);
    s.Op("DeserToWorld", &MenuScript::DeserToWorld);
    s.Op("FlatToWorld", &MenuScript::FlatToWorld);
    s.Op("SelectRed", &MenuScript::SelectRed);
    s.Op("BuySelectBat", &MenuScript::BuySelectBat);
    s.Op("BuySelectDruid", &MenuScript::BuySelectDruid);
    s.Op("BuySelectKnight", &MenuScript::BuySelectKnight);
    s.Op("BuySelectWerewolf", &MenuScript::BuySelectWerewolf);
    s.Op("BuySelectWizard", &MenuScript::BuySelectWizard);
    s.Op("SpellFireBuy", &MenuScript::SpellFireBuy);
    s.Op("SpellIceBuy", &MenuScript::SpellIceBuy);
    s.Op("SpellPoisonBuy", &MenuScript::SpellPoisonBuy);
    s.Op("SpellThunderBuy", &MenuScript::SpellThunderBuy);
    s.Op("StartAdReward", &MenuScript::StartAdReward);
}

engine::KeyValueStore& MenuScript::Store() const { return Service<engine::KeyValueStore>(); }

// The index is the outfit number, so entry 3 is the Knight's model; SetStartCharacter relies on
// that. The pointers lead into this component and must not be kept longer than it lives.
std::array<engine::EntityRef*, 6> MenuScript::StageModels() {
    return {&startRedObject,      &startBatObject,      &startDruidObject,
            &startKnightObject,   &startWerewolfObject, &startWizardObject};
}

// ---------------------------------------------------------------- start-up

void MenuScript::OnCreate() {
    // The model is chosen before the stage is shown, so the stage does not appear with the wrong
    // character.
    SetStartCharacter();
    Show(startCharacterTabObject, true);
    TotalStarsStart();

    // The rewarded video: the service's one object, loaded for this visit.
    engine::AdService& ads = Service<engine::AdService>();
    // Both identifiers must be stored before LoadRewardBasedAd runs below, since it reads adUnitId
    // from the member.
    appID = ads.Identifiers().appId;
    adUnitId = ads.Identifiers().rewardedAdUnitId;
    ads.Initialize(appID);
    rewardBasedVideo = &ads.Rewarded();
    LoadRewardBasedAd();
    // The video outlives the menu; the handlers reach it through a handle
    // that reads empty once the menu is gone.
    engine::ComponentRef<MenuScript> self(this);
    // The lambdas capture the handle by value and never `this`. Get() covers a menu that no longer
    // exists, while the ended_ test inside each handler covers one that was removed but can still
    // be reached.
    rewardBasedVideo->OnFailedToLoad(*this, [self](engine::RewardedVideo& sender, const engine::AdFailedToLoad& args) {
        if (MenuScript* m = self.Get()) m->HandleRewardBasedVideoFailedToLoad(sender, args);
    });
    rewardBasedVideo->OnRewarded(*this, [self](engine::RewardedVideo& sender, const engine::AdReward& args) {
        if (MenuScript* m = self.Get()) m->HandleRewardBasedVideoRewarded(sender, args);
    });
    rewardBasedVideo->OnClosed(*this, [self](engine::RewardedVideo& sender) {
        if (MenuScript* m = self.Get()) m->HandleRewardBasedVideoClosed(sender);
    });
}

void MenuScript::OnRemove() { ended_ = true; }

// Only the start screen's label is updated here. The shop screens have their own setters, which
// show the member as it stands and so belong after this call.
void MenuScript::TotalStarsStart() {
    totalStarsAmount = ReadStarCount(Store(), keys::kTotalStars, Log());
    SetNumber(totalStarsAmountText, totalStarsAmount);
}

void MenuScript::RateButton() {
    // Find can come back null, in which case the press only leaves a log line.
    if (engine::PlatformServices* platform = GetRuntime().Find<engine::PlatformServices>())
        platform->OpenStorePage();
    else
        Log().Write("MenuScript: no platform services to open the store page");
}

// ---------------------------------------------------------------- screens

void MenuScript::Switch(std::initializer_list<engine::EntityRef*> hide, std::initializer_list<engine::EntityRef*> show) {
    Play(buttonAudio);
    // Hiding comes first, so an entity named in both lists would end up shown.
    for (engine::EntityRef* e : hide) Show(*e, false);
    for (engine::EntityRef* e : show) Show(*e, true);
}

// The start screen is two entities, the tab and the stage with the model. Every switch to or from
// it has to name both, or the model would stay behind on the next screen.
void MenuScript::StartToWorld() { Switch({&startTab, &startCharacterTabObject}, {&worldsTab}); }

// Written out instead of using Switch because CheckCharacterTab has to run between the hiding and
// the showing.
void MenuScript::StartToCharacter() {
    Play(buttonAudio);
    Show(startTab, false);
    Show(startCharacterTabObject, false);
    // The buttons are right before the screen appears.
    CheckCharacterTab();
    Show(characterTab, true);
}

// The label and buttons are filled in within the same press, from the balance already held in
// totalStarsAmount; the store's balance is not read again here.
void MenuScript::StartToSpells() {
    Switch({&startTab, &startCharacterTabObject}, {&spellsTab});
    SetTotalStarsSpellTab();
    CheckWhichSpellAlreadyBought();
}

void MenuScript::StartToHowToPlay() { Switch({&startTab, &startCharacterTabObject}, {&howToPlayTab}); }
void MenuScript::StartToRate() { Switch({&startTab, &startCharacterTabObject}, {&rateTab}); }
void MenuScript::StartToBossBattle() { Switch({&startTab, &startCharacterTabObject}, {&bossBattleTab}); }
void MenuScript::WorldToStart() { Switch({&worldsTab}, {&startCharacterTabObject, &startTab}); }

// The stage is redrawn here because SelectRed and BuySelect store a new outfit without touching
// the start-screen models. SpellsToStart has no such step: spells do not change the model, and
// SpellBuy refreshes the balance itself.
void MenuScript::CharacterToStart() {
    Switch({&characterTab}, {&startCharacterTabObject, &startTab});
    TotalStarsStart();
    SetStartCharacter();
}

void MenuScript::SpellsToStart() { Switch({&spellsTab}, {&startCharacterTabObject, &startTab}); }
void MenuScript::HowToPlayToStart() { Switch({&howToPlayTab}, {&startCharacterTabObject, &startTab}); }
void MenuScript::RateToStart() { Switch({&rateTab}, {&startCharacterTabObject, &startTab}); }
void MenuScript::BossBattleToStart() { Switch({&bossBattleTab}, {&startCharacterTabObject, &startTab}); }
// The four world pages share levelTab as their frame, so page and frame are shown together and
// hidden together. Hiding only the page would leave the frame up beside the worlds screen.
void MenuScript::WorldToBeach() { Switch({&worldsTab}, {&levelTab, &beachTab}); }
void MenuScript::WorldToSnow() { Switch({&worldsTab}, {&levelTab, &snowTab}); }
void MenuScript::WorldToDesert() { Switch({&worldsTab}, {&levelTab, &desertTab}); }
void MenuScript::WorldToFlat() { Switch({&worldsTab}, {&levelTab, &flatTab}); }
void MenuScript::BeachToWorld() { Switch({&beachTab, &levelTab}, {&worldsTab}); }
void MenuScript::SnowToWorld() { Switch({&snowTab, &levelTab}, {&worldsTab}); }
void MenuScript::DeserToWorld() { Switch({&desertTab, &levelTab}, {&worldsTab}); }
void MenuScript::FlatToWorld() { Switch({&flatTab, &levelTab}, {&worldsTab}); }

// ---------------------------------------------------------------- purchases

bool MenuScript::Write(std::string_view key, int32_t value) {
    engine::KeyValueStore& store = Store();
    store.SetInt(key, value);
    // The test compares values, so writing a number that was already stored counts as kept.
    return store.GetInt(key) == value;
}

// The caller must already have checked that totalStarsAmount covers kPrice, as nothing here stops
// the balance going below zero. With 12 stars the flag becomes 1 and the stored balance 7; the
// member still says 12 until the caller runs TotalStarsStart.
bool MenuScript::Purchase(std::string_view flag, std::string_view item) {
    engine::KeyValueStore& store = Store();
    // The old value is remembered, not assumed to be 0: the spell shop treats only 1 as bought, so
    // an unbought flag may hold another number.
    const int32_t flagBefore = store.GetInt(flag);
    // The flag goes first and the balance second. If the flag is not kept, the && skips the
    // balance write, so no stars are taken; if the balance is not kept, only the flag has to be
    // put back.
    bool kept = Write(flag, 1);
    if (kept && !Write(keys::kTotalStars, totalStarsAmount - kPrice)) {
        // The stars were not taken: the item is not given either.
        Write(flag, flagBefore);
        kept = false;
    }
    // Failure is fully reported here, with log line, sound and a fresh read of the balance, so
    // callers just return.
    if (!kept) {
        Log().Write("MenuScript: the store did not keep the purchase of " + std::string(item) +
                    "; nothing was bought");
        Play(failedAudio);
        TotalStarsStart();
    }
    return kept;
}

// ---------------------------------------------------------------- character shop

void MenuScript::SetStartCharacter() {
    const int32_t outfit = Store().GetInt(keys::kPlayerOutfit);
    // Leaving before the loop matters: with a number such as -1 no index would match and every
    // model would be hidden.
    if (outfit < 0 || outfit >= static_cast<int32_t>(keys::kOutfits.size())) return;
    const auto models = StageModels();
    for (int32_t i = 0; i < static_cast<int32_t>(models.size()); ++i) Show(*models[i], i == outfit);
}

// Both buttons of a character are set each time, so exactly one of the two is shown whatever state
// they were left in.
void MenuScript::CheckCharacterTab() {
    engine::KeyValueStore& store = Store();
    for (const ShopCharacter& c : kCharacters) {
        const bool bought = store.GetInt(keys::OutfitBoughtFlag(c.outfit)) != 0;
        Show(this->*c.buy, !bought);
        Show(this->*c.select, bought);
    }
    SetNumber(totalStarCharacterText, totalStarsAmount);
    ShowItemStates();
}

// Characters are looked up first and by exact name; spells are matched with the case of `item`
// ignored. Outfit flags count as bought at any value but 0, spell flags only at 1.
std::optional<text_forms::ItemState> MenuScript::ItemState(std::string_view item) {
    engine::KeyValueStore& store = Store();
    for (const keys::Outfit& o : keys::kOutfits) {
        if (o.character != item) continue;
        // Red needs no buying; an outfit the shop never writes leaves the
        // authored model, Red's, on the stage and on the hero.
        const bool owned = o.boughtFlag.empty() || store.GetInt(o.boughtFlag) != 0;
        // A stored outfit outside the table, such as -1, is read as 0, so Red's card is the one
        // marked worn.
        int32_t worn = store.GetInt(keys::kPlayerOutfit);
        if (worn < 0 || worn >= static_cast<int32_t>(keys::kOutfits.size())) worn = 0;
        return text_forms::ShopItemState(owned, worn == o.number, totalStarsAmount, o.boughtFlag.empty() ? 0 : kPrice);
    }
    for (const keys::Spell& sp : keys::kBoughtSpells) {
        // The sizes are compared first because this form of std::equal reads as many characters
        // from sp.name as `item` has. Only the item's side is lowered, so the table's names must
        // be lower case: "Fire" matches "fire".
        if (sp.name.size() != item.size() ||
            !std::equal(item.begin(), item.end(), sp.name.begin(), [](char a, char b) { return std::tolower(a) == b; }))
            continue;
        // Every bought spell is there in battles: owned is worn.
        const bool owned = store.GetInt(sp.unlockedFlag) == 1;
        return text_forms::ShopItemState(owned, owned, totalStarsAmount, kPrice);
    }
    return std::nullopt;
}

void MenuScript::ShowItemStates() {
    // Cards are found by searching the scene, so a new card needs no registration here. One whose
    // item is unknown keeps the look it has.
    for (ShopCard* card : GetScene().ComponentsOf<ShopCard>()) {
        const std::optional<text_forms::ItemState> state = ItemState(card->item);
        if (!state) continue;
        // Red's card gets price 0, the same price ItemState uses for it; the two must agree.
        card->Show(*state, card->item == keys::kOutfits[0].character ? 0 : kPrice);
    }
}

void MenuScript::SetTotalStarsAfterPurchase() { SetNumber(totalStarCharacterText, totalStarsAmount); }

// Red has no bought flag, so there is no ownership check before it is worn.
void MenuScript::SelectRed() {
    Store().SetInt(keys::kPlayerOutfit, 0);
    Play(outfitSelectAudio);
    ShowItemStates();
}

// One press either wears or buys, decided by the stored flag. Buying does not put the outfit on:
// with 7 stars the first press on Bat buys it and leaves 2, and a second press wears it. Druid
// then costs more than the 2 left, so its press only plays the failed sound.
void MenuScript::BuySelect(const ShopCharacter& c) {
    const std::string_view flag = keys::OutfitBoughtFlag(c.outfit);
    if (Store().GetInt(flag) != 0) {
        Store().SetInt(keys::kPlayerOutfit, c.outfit);
        Play(outfitSelectAudio);
        ShowItemStates();
        return;
    }
    // A balance equal to the price is enough: 5 stars buy an item and leave 0.
    if (totalStarsAmount < kPrice) {
        Play(failedAudio);
        return;
    }
    if (!Purchase(flag, keys::kOutfits[static_cast<size_t>(c.outfit)].character)) return;
    Show(this->*c.buy, false);
    Show(this->*c.select, true);
    // The balance is read again before the label and the cards are redrawn, since both take it
    // from totalStarsAmount and would otherwise show the sum before the purchase.
    TotalStarsStart();
    SetTotalStarsAfterPurchase();
    Play(buyAudio);
    ShowItemStates();
}

void MenuScript::BuySelectBat() { BuySelect(kCharacters[0]); }
void MenuScript::BuySelectDruid() { BuySelect(kCharacters[1]); }
void MenuScript::BuySelectKnight() { BuySelect(kCharacters[2]); }
void MenuScript::BuySelectWerewolf() { BuySelect(kCharacters[3]); }
void MenuScript::BuySelectWizard() { BuySelect(kCharacters[4]); }

// ---------------------------------------------------------------- spell shop

void MenuScript::SetTotalStarsSpellTab() { SetNumber(totalStarSpellsText, totalStarsAmount); }

void MenuScript::CheckWhichSpellAlreadyBought() {
    engine::KeyValueStore& store = Store();
    // The test for exactly 1 is the same as in ItemState; keep the two alike, or a card could say
    // owned while its buy button is still up.
    for (const ShopSpell& s : kSpells)
        if (store.GetInt(keys::SpellUnlockedFlag(s.spell)) == 1) Show(this->*s.buy, false);
    ShowItemStates();
}

void MenuScript::SpellBuy(const ShopSpell& s) {
    // A bought spell's button is hidden, which is what stops a second purchase.
    if (totalStarsAmount < kPrice) {
        Play(failedAudio);
        return;
    }
    const std::string_view flag = keys::SpellUnlockedFlag(s.spell);
    // The spell number counts from 1, so spell 3 is entry 2. This text is used only in the log
    // line of a failed purchase.
    const std::string item = "the " + std::string(keys::kBoughtSpells[static_cast<size_t>(s.spell - 1)].name) + " spell";
    if (!Purchase(flag, item)) return;
    TotalStarsStart();
    SetTotalStarsSpellTab();
    Play(buyAudio);
    // Goes by the stored flag, so it has to follow Purchase; this is what hides the button just
    // used.
    CheckWhichSpellAlreadyBought();
}

void MenuScript::SpellFireBuy() { SpellBuy(kSpells[0]); }
void MenuScript::SpellIceBuy() { SpellBuy(kSpells[1]); }
void MenuScript::SpellPoisonBuy() { SpellBuy(kSpells[2]); }
void MenuScript::SpellThunderBuy() { SpellBuy(kSpells[3]); }

// ---------------------------------------------------------------- rewarded video

void MenuScript::StartAdReward() { RewardVideoAdButton(); }

void MenuScript::RewardVideoAdButton() {
    if (!rewardBasedVideo) rewardBasedVideo = &Service<engine::AdService>().Rewarded();
    // A press before the video is ready only asks for a load: nothing is shown and no stars are
    // given.
    if (!rewardBasedVideo->IsLoaded()) {
        LoadRewardBasedAd();
        return;
    }
    rewardBasedVideo->Show();
    // The stars are granted at the press, not at the reward notice.
    GivePlayerTwoStarsAfterRewardAd();
}

void MenuScript::GivePlayerTwoStarsAfterRewardAd() {
    Play(buyAudio);
    // A damaged balance near the limit must not wrap round to a debt.
    const int32_t balance = totalStarsAmount > std::numeric_limits<int32_t>::max() - kAdvertReward
                                ? std::numeric_limits<int32_t>::max()
                                : totalStarsAmount + kAdvertReward;
    Store().SetInt(keys::kTotalStars, balance);
    // The new balance is taken from the store and not from `balance`, so the label shows what was
    // really kept.
    TotalStarsStart();
    // Nothing in this class shows the button again, which keeps the reward to one per visit.
    Show(adRewardButtonObject, false);
}

// Relies on adUnitId having been set in OnCreate. The video pointer is fetched here if it is still
// null, and each load gets a newly built request.
void MenuScript::LoadRewardBasedAd() {
    engine::AdService& ads = Service<engine::AdService>();
    if (!rewardBasedVideo) rewardBasedVideo = &ads.Rewarded();
    rewardBasedVideo->Load(ads.BuildRequest(), adUnitId);
}

void MenuScript::HandleRewardBasedVideoFailedToLoad(engine::RewardedVideo&, const engine::AdFailedToLoad& args) {
    if (ended_) return;
    Log().Write("HandleRewardBasedVideoFailedToLoad event received with message: " + args.message);
    LoadRewardBasedAd();
}

// Only logs. RewardVideoAdButton has already paid the stars, so adding them here would pay twice.
void MenuScript::HandleRewardBasedVideoRewarded(engine::RewardedVideo&, const engine::AdReward& args) {
    if (ended_) return;
    Log().Write("HandleRewardBasedVideoRewarded event received for " + Decimal(args.amount) + " " + args.type);
}

// A video that has been shown is used up, so the next one is requested on the shared object,
// unless the menu has ended.
void MenuScript::HandleRewardBasedVideoClosed(engine::RewardedVideo&) {
    if (ended_) return;
    LoadRewardBasedAd();
}

}  // namespace game
