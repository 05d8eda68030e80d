// The menu built in code the way assets/scenes/Start.json lays it out: the
// MenuScript on "Menu" with its thirteen screens, the six stage models, the
// shop buttons and labels and the four sounds; run by a real Runtime with the
// scripted advert network, the silent sound backend, a platform that records
// links, and a store that can be told to refuse writes.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/ads/scripted_ad_network.h"
#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/services/platform_services.h"
#include "engine/scene/runtime.h"
#include "engine/store/store.h"
#include "engine/ui/label.h"
#include "game/game.h"
#include "game/menu/menu_script.h"
#include "game/menu/shop_card.h"
#include "support/trace_lines.h"

namespace menufx {

// A store whose writes of the listed keys (every key when `refuseAll`) do not
// stick, like a store whose medium has gone read-only.
class RefusingStore : public engine::MemoryStore {
public:
    // Both switches may be changed at any time and affect later writes only. Values already stored
    // stay readable.
    bool refuseAll = false;
    std::set<std::string> refused;
    // A refused write returns quietly with no error, so the caller can find out only by reading
    // the value back.
    void SetInt(std::string_view key, int32_t value) override {
        if (refuseAll || refused.count(std::string(key))) return;
        MemoryStore::SetInt(key, value);
    }
    void SetText(std::string_view key, std::string_view value) override {
        if (refuseAll || refused.count(std::string(key))) return;
        MemoryStore::SetText(key, value);
    }
};

// The screens, in MenuScript's field order.
inline const std::vector<std::string> kTabs = {"StartTab",   "StartStage", "WorldsTab",  "LevelTab",  "BeachTab",
                                               "SnowTab",    "DesertTab",  "FlatTab",    "CharacterTab",
                                               "SpellsTab",  "HowToPlayTab", "RateTab",  "BossBattleTab"};
// The order must match the list StageModels() returns, because BuildMenu pairs the two by index.
// Red has to stay first, as index 0 is the one shown.
inline const std::vector<std::string> kModels = {"StartRed",    "StartBat",      "StartDruid",
                                                 "StartKnight", "StartWerewolf", "StartWizard"};
// Has no "Red", so its indices are one behind those of kModels: "Bat" is 0 here and "StartBat" is
// 1 there.
inline const std::vector<std::string> kCharacters = {"Bat", "Druid", "Knight", "Werewolf", "Wizard"};
inline const std::vector<std::string> kSpells = {"Fire", "Ice", "Poison", "Thunder"};

inline void BuildMenu(engine::Scene& s) {
    engine::Entity& menu = s.CreateEntity("Menu");
    auto& m = menu.Add<game::MenuScript>();
    auto tab = [&](const std::string& name, bool shown) {
        engine::Entity& e = s.CreateEntity(name, &menu);
        e.SetActive(shown);
        return engine::EntityRef(&e);
    };
    // The scene opens on the start screen, every other screen hidden.
    m.startTab = tab("StartTab", true);
    m.startCharacterTabObject = tab("StartStage", true);
    m.worldsTab = tab("WorldsTab", false);
    m.levelTab = tab("LevelTab", false);
    m.beachTab = tab("BeachTab", false);
    m.snowTab = tab("SnowTab", false);
    m.desertTab = tab("DesertTab", false);
    m.flatTab = tab("FlatTab", false);
    m.characterTab = tab("CharacterTab", false);
    m.spellsTab = tab("SpellsTab", false);
    m.howToPlayTab = tab("HowToPlayTab", false);
    m.rateTab = tab("RateTab", false);
    m.bossBattleTab = tab("BossBattleTab", false);
    auto label = [&](const char* name, engine::Entity* parent) {
        auto& l = s.CreateEntity(name, parent).Add<engine::Label>();
        l.SetText("--");
        return engine::ComponentRef<engine::Label>(&l);
    };
    m.totalStarsAmountText = label("StartBalance", m.startTab.Get());
    m.totalStarCharacterText = label("CharacterBalance", m.characterTab.Get());
    m.totalStarSpellsText = label("SpellsBalance", m.spellsTab.Get());
    auto sound = [&](const char* name) {
        auto& src = s.CreateEntity(name).Add<engine::AudioSource>();
        src.clip.path = "button_click.wav";
        return engine::ComponentRef<engine::AudioSource>(&src);
    };
    m.buttonAudio = sound("ButtonAudio");
    m.buyAudio = sound("BuyAudio");
    m.outfitSelectAudio = sound("SelectAudio");
    m.failedAudio = sound("FailedAudio");
    m.adRewardButtonObject = &s.CreateEntity("StartAdReward", m.startTab.Get());

    // The stage authors Red shown and the others hidden.
    const auto models = m.StageModels();
    for (size_t i = 0; i < models.size(); ++i) {
        engine::Entity& e = s.CreateEntity(kModels[i], m.startCharacterTabObject.Get());
        e.SetActive(i == 0);
        *models[i] = &e;
    }
    engine::EntityRef* buys[] = {&m.batBuy, &m.druidBuy, &m.knightBuy, &m.werewolfBuy, &m.wizardBuy};
    engine::EntityRef* selects[] = {&m.batSelect, &m.druidSelect, &m.knightSelect, &m.werewolfSelect, &m.wizardSelect};
    for (size_t i = 0; i < kCharacters.size(); ++i) {
        *buys[i] = &s.CreateEntity(kCharacters[i] + "Buy", m.characterTab.Get());
        *selects[i] = &s.CreateEntity(kCharacters[i] + "Select", m.characterTab.Get());
    }
    engine::EntityRef* spells[] = {&m.fireSpellBuyButton, &m.iceSpellBuyButton, &m.poisonSpellBuyButton,
                                   &m.thunderSpellBuyButton};
    for (size_t i = 0; i < kSpells.size(); ++i) *spells[i] = &s.CreateEntity("Spell" + kSpells[i] + "Buy", m.spellsTab.Get());

    // A card per item, as the scene's cards: the worn mark, the words of an
    // owned item (on the select face for characters), the buy face with its
    // price and star, and Red's select button.
    auto image = [&](engine::Entity& e, const char* picture) {
        auto& i = e.Add<engine::Image>();
        i.SetPicture(picture);
        return engine::ComponentRef<engine::Image>(&i);
    };
    auto card = [&](const std::string& item, engine::Entity* tab, engine::Entity* buy, engine::Entity* select) {
        engine::Entity& e = s.CreateEntity(item + "Card", tab);
        auto& c = e.Add<game::ShopCard>();
        c.item = item;
        c.wornMark = &s.CreateEntity(item + "WornMark", &e);
        c.wornMark.Get()->SetActive(false);
        c.stateText = label((item + "State").c_str(), select ? select : &e);
        if (select) c.selectFace = image(*select, "button_green.png");
        if (buy) {
            c.buyFace = image(*buy, "button_orange.png");
            c.priceText = label((item + "Price").c_str(), buy);
            c.priceStar = image(s.CreateEntity(item + "PriceStar", buy), "star_yellow.png");
        }
    };
    card("Red", m.characterTab.Get(), nullptr, &s.CreateEntity("SelectRed", m.characterTab.Get()));
    for (size_t i = 0; i < kCharacters.size(); ++i) card(kCharacters[i], m.characterTab.Get(), buys[i]->Get(), selects[i]->Get());
    for (size_t i = 0; i < kSpells.size(); ++i) card(kSpells[i], m.spellsTab.Get(), spells[i]->Get(), nullptr);
}

class MenuScenes : public engine::SceneSource {
public:
    // Scenes besides "Start" that exist (loaded as empty scenes).
    std::set<std::string> others;
    // A test can replace this to add to the menu or alter it, as long as it does so before "Start"
    // is loaded.
    std::function<void(engine::Scene&)> buildStart = BuildMenu;
    void Build(engine::Scene& scene, const std::string& name) override {
        // Other listed scenes are accepted and left empty. An unlisted name throws, so a load of a
        // scene that should not be offered fails loudly.
        if (name == "Start") return buildStart(scene);
        if (!others.count(name)) throw std::runtime_error("no scene \"" + name + "\"");
    }
    // Must agree with Build: a name is reported as existing exactly when Build would accept it.
    bool Exists(const std::string& name) const override { return name == "Start" || others.count(name) > 0; }
};

// The runtime and its services; the services outlive the runtime's scene.
struct Menu {
    // Declared first because `ads` and `platform` are constructed with it. Members are destroyed
    // in reverse order, so the services go before the runtime object, and the destructor therefore
    // shuts the runtime down explicitly.
    engine::Runtime runtime;
    RefusingStore store;
    engine::ScriptedAdNetwork ads{runtime};
    engine::SilentAudioBackend audioBackend;
    engine::AudioSystem audio{audioBackend, SHARDHOP_ASSET_DIR};
    std::vector<std::string> openedUrls;
    // Records the link and reports success. The lambda holds `this`, as the log sink does, so a
    // Menu must not be copied or moved.
    engine::PlatformServices platform{runtime, "com.shardhop.test", [this](const std::string& url, std::string&) {
                                          openedUrls.push_back(url);
                                          return true;
                                      }};
    MenuScenes source;
    std::vector<std::string> log;
    std::FILE* traceFile = nullptr;
    char* traceText = nullptr;
    size_t traceSize = 0;

    // Registers components, provides the services and attaches the scene source, but loads
    // nothing. That leaves a test room to adjust `source` or `store` before Open().
    explicit Menu(const std::map<std::string, int32_t>& saved = {}) {
        game::RegisterGameComponents(runtime.Registry());
        runtime.Provide<engine::KeyValueStore>(&store);
        runtime.Provide<engine::AdService>(&ads);
        runtime.Provide(&platform);
        runtime.AddSystem(&ads);
        runtime.Provide(&audio);
        runtime.AddSystem(&audio);
        runtime.SetSceneSource(&source);
        runtime.Log().AddSink([this](std::string_view l) { log.emplace_back(l); });
        // Nothing is refused yet at this point, so the saved values always stick; a test turns
        // refusal on afterwards.
        for (const auto& [k, v] : saved) store.SetInt(k, v);
        // open_memstream grows the buffer itself and brings traceText and traceSize up to date
        // only on a flush or close.
        traceFile = open_memstream(&traceText, &traceSize);
        runtime.GetTrace().Attach(traceFile);
    }
    // The order matters: the scene is shut down while its services and the trace still exist, the
    // trace is detached before its file closes, and the buffer is freed only after fclose, which
    // may still write to it.
    ~Menu() {
        runtime.Shutdown();
        runtime.GetTrace().Attach(nullptr);
        std::fclose(traceFile);
        std::free(traceText);
    }

    // Tests call Named() straight after this, so they rely on the scene being built by the time
    // LoadScene returns.
    void Open() { runtime.LoadScene("Start"); }
    // Uses a fixed step, so 60 frames make one second of game time however long the test really
    // takes.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime.Frame(1.0f / 60.0f);
    }
    // Throws instead of returning null, so a mistyped name ends the test with that name in the
    // message.
    engine::Entity& Named(const std::string& name) {
        engine::Entity* e = runtime.GetScene().FindByUniqueName(name);
        if (!e) throw std::runtime_error("no entity " + name);
        return *e;
    }
    game::MenuScript& Script() { return *Named("Menu").Get<game::MenuScript>(); }
    // Calls a handler by the name a button binds to.
    void Press(const std::string& op) {
        // A failed ASSERT returns from Press only, not from the test that called it; that test
        // carries on with the failure recorded.
        const engine::ComponentType* type = runtime.Types().Find("MenuScript");
        ASSERT_NE(type, nullptr);
        const engine::OpInfo* info = type->FindOp(op);
        ASSERT_NE(info, nullptr) << op;
        info->call(Script());
    }
    // Reads the entity's own flag and ignores its parents, so a mark inside a hidden screen can
    // still count as shown.
    bool Shown(const std::string& name) { return Named(name).ActiveSelf(); }
    // The names of `names` that are shown, joined by spaces.
    std::string ShownOf(const std::vector<std::string>& names) {
        // Keeps the order of `names`, whatever the scene's order. On the freshly built menu,
        // ShownOf(kTabs) gives "StartTab StartStage".
        std::string out;
        for (const auto& n : names)
            if (Shown(n)) out += (out.empty() ? "" : " ") + n;
        return out;
    }
    std::string Text(const std::string& name) { return Named(name).Get<engine::Label>()->Text(); }
    // Which of the four menu sounds play now; Quiet() stops them first.
    std::string Sounds() {
        // The result follows this fixed list, not the order in which the sounds began.
        // "LoadSound", which some tests add, is not included.
        std::string out;
        for (const char* n : {"ButtonAudio", "BuyAudio", "SelectAudio", "FailedAudio"})
            if (Named(n).Get<engine::AudioSource>()->IsPlaying()) out += (out.empty() ? "" : " ") + std::string(n);
        return out;
    }
    // Call it before a press so that Sounds() reports only what that press started, with nothing
    // left over from an earlier one.
    void Quiet() {
        for (const char* n : {"ButtonAudio", "BuyAudio", "SelectAudio", "FailedAudio"})
            Named(n).Get<engine::AudioSource>()->Stop();
    }
    std::vector<std::string> TraceLines(std::initializer_list<std::string> parts) {
        // Without the flush, the text pointer and size could be out of date. The view is built
        // afresh on each call because later writes may move the buffer.
        std::fflush(traceFile);
        return test_support::MatchingLines(std::string_view(traceText, traceSize), parts);
    }
    int LogCount(std::string_view text) {
        int n = 0;
        // Counts matching lines, not occurrences: a line that contains the text twice still adds
        // 1.
        for (const auto& l : log) n += l.find(text) != std::string::npos;
        return n;
    }
};

}  // namespace menufx
