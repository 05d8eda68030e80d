// MenuScript: the menu's controller, on the entity named "Menu" of the scene
// "Start". It shows the balance and the worn character, switches between the
// screens (a star around the start screen, with the four world pages one step
// below the worlds screen), runs both shops and offers the rewarded video that
// adds 2 stars once per visit.
//
// Every screen switch plays the button sound and then hides and shows its
// screens at once, within the press. The shop spends "TotalStars" only through
// `totalStarsAmount`, the balance last read from the store; every write of the
// balance re-reads it. A purchase whose writes do not reach the store is taken
// back: no free item, no lost stars.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/ads/ad_service.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/schema.h"
#include "engine/ui/label.h"
#include "game/core/text_forms.h"

namespace engine {
class KeyValueStore;
}

namespace game {

class MenuScript : public engine::Component {
public:
    // --- navigation (author)
    engine::EntityRef startTab;
    // The stage with the worn character's model, shown with the start screen.
    engine::EntityRef startCharacterTabObject;
    engine::EntityRef worldsTab;
    // The frame shown with any world page.
    engine::EntityRef levelTab;
    engine::EntityRef beachTab, snowTab, desertTab, flatTab;
    engine::EntityRef characterTab;
    engine::EntityRef spellsTab;
    engine::EntityRef howToPlayTab;
    engine::EntityRef rateTab;
    engine::EntityRef bossBattleTab;
    engine::ComponentRef<engine::Label> totalStarsAmountText;
    engine::ComponentRef<engine::AudioSource> buttonAudio;

    // --- the balance as last read from the store (state)
    int32_t totalStarsAmount = 0;

    // --- advert settings, taken from the advert service at start-up
    std::string appID;
    std::string adUnitId;
    // The service's one rewarded video (it outlives the menu).
    engine::RewardedVideo* rewardBasedVideo = nullptr;

    // --- shop (author)
    engine::EntityRef adRewardButtonObject;
    engine::EntityRef startRedObject, startBatObject, startDruidObject, startKnightObject, startWerewolfObject,
        startWizardObject;
    engine::EntityRef batBuy, druidBuy, knightBuy, werewolfBuy, wizardBuy;
    engine::EntityRef batSelect, druidSelect, knightSelect, werewolfSelect, wizardSelect;
    engine::ComponentRef<engine::Label> totalStarCharacterText;
    engine::ComponentRef<engine::Label> totalStarSpellsText;
    engine::EntityRef fireSpellBuyButton, iceSpellBuyButton, poisonSpellBuyButton, thunderSpellBuyButton;
    engine::ComponentRef<engine::AudioSource> buyAudio;
    engine::ComponentRef<engine::AudioSource> outfitSelectAudio;
    engine::ComponentRef<engine::AudioSource> failedAudio;

    // Every item costs the same; the advert pays a fixed reward.
    static constexpr int32_t kPrice = 5;
    static constexpr int32_t kAdvertReward = 2;

    static constexpr std::string_view kTypeName = "MenuScript";
    static void Describe(engine::Schema<MenuScript>& s);

    void OnCreate() override;
    void OnRemove() override;

    // Reads "TotalStars" into totalStarsAmount and shows it on the start screen.
    void TotalStarsStart();
    // Opens the game's page in the app store.
    void RateButton();

    // --- screen switches (button handlers)
    void StartToWorld();
    void StartToCharacter();
    void StartToSpells();
    void StartToHowToPlay();
    void StartToRate();
    void StartToBossBattle();
    void WorldToStart();
    void CharacterToStart();
    void SpellsToStart();
    void HowToPlayToStart();
    void RateToStart();
    void BossBattleToStart();
    void WorldToBeach();
    void WorldToSnow();
    void WorldToDesert();
    void WorldToFlat();
    void BeachToWorld();
    void SnowToWorld();
    void DeserToWorld();
    void FlatToWorld();

    // --- character shop
    // Shows the model of the worn outfit on the stage and hides the other five;
    // an outfit outside 0..5 changes nothing.
    void SetStartCharacter();
    // Buy or select button per character from its bought flag, then the balance.
    void CheckCharacterTab();
    void SetTotalStarsAfterPurchase();
    void SelectRed();
    void BuySelectBat();
    void BuySelectDruid();
    void BuySelectKnight();
    void BuySelectWerewolf();
    void BuySelectWizard();

    // --- spell shop
    void SetTotalStarsSpellTab();
    // Hides the buy button of every spell already bought; never shows one.
    void CheckWhichSpellAlreadyBought();
    void SpellFireBuy();
    void SpellIceBuy();
    void SpellPoisonBuy();
    void SpellThunderBuy();

    // --- the rewarded video
    void StartAdReward();
    void RewardVideoAdButton();
    void GivePlayerTwoStarsAfterRewardAd();
    void LoadRewardBasedAd();
    void HandleRewardBasedVideoFailedToLoad(engine::RewardedVideo& sender, const engine::AdFailedToLoad& args);
    void HandleRewardBasedVideoRewarded(engine::RewardedVideo& sender, const engine::AdReward& args);
    void HandleRewardBasedVideoClosed(engine::RewardedVideo& sender);

    // The six start-screen models in outfit order (0 Red ... 5 Wizard).
    std::array<engine::EntityRef*, 6> StageModels();

    // Every shop card of the scene shows its item's state from the store and
    // `totalStarsAmount`: the worn character and every bought spell worn, the
    // other bought characters to wear, the rest at their price, greyed when
    // the balance does not cover it. Runs whenever a shop is prepared and
    // after every press that changes what is owned or worn.
    void ShowItemStates();
    // The state of one item ("Red" ... "Wizard", "Fire" ... "Thunder") as the
    // shop shows it; nothing for another name.
    std::optional<text_forms::ItemState> ItemState(std::string_view item);

private:
    struct ShopCharacter {
        int32_t outfit;
        engine::EntityRef MenuScript::*buy;
        engine::EntityRef MenuScript::*select;
    };
    struct ShopSpell {
        int32_t spell;
        engine::EntityRef MenuScript::*buy;
    };
    static const std::array<ShopCharacter, 5> kCharacters;
    static const std::array<ShopSpell, 4> kSpells;

    void Switch(std::initializer_list<engine::EntityRef*> hide, std::initializer_list<engine::EntityRef*> show);
    void BuySelect(const ShopCharacter& c);
    void SpellBuy(const ShopSpell& s);
    // Writes the key and reads it back: false when the store did not keep it.
    bool Write(std::string_view key, int32_t value);
    // Takes the balance down by the price and marks `flag` bought, or leaves
    // both as they were when the store refuses either write.
    bool Purchase(std::string_view flag, std::string_view item);
    engine::KeyValueStore& Store() const;

    // Set when the menu's scene is discarded: notices of the shared rewarded
    // video that still arrive then do nothing.
    bool ended_ = false;
};

}  // namespace game
