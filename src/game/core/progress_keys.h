// The keys of the progress store: fixed names, the two families formed from a
// level number ("Unlock12", "12star"), the outfits with their bought flags and
// the spells with theirs. Every component builds its keys from here.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game::keys {

inline constexpr std::string_view kSafe = "Safe";
inline constexpr std::string_view kHasCheckUpdate = "HasCheckUpdate";
inline constexpr std::string_view kTotalStars = "TotalStars";
inline constexpr std::string_view kLoadAdGameOverInt = "LoadAdGameOverInt";
inline constexpr std::string_view kPlayerOutfit = "PlayerOutfit";

// "Unlock" followed by the level number: 1 once level n can be started.
std::string Unlock(int32_t levelNumber);
// The level number followed by "star": the rating of the latest finish.
std::string Stars(int32_t levelNumber);

// The decimal number after the last "-" of a scene name (the whole name when
// it has no "-"): "Level-12" gives 12. Plain digits only; anything else, or a
// number beyond 32 bits, gives nothing.
std::optional<int32_t> LevelNumber(std::string_view sceneName);

struct Outfit {
    int32_t number;
    std::string_view character;
    // The key that marks it bought; empty for Red, which is always owned.
    std::string_view boughtFlag;
};
inline constexpr std::array<Outfit, 6> kOutfits = {{
    {0, "Red", ""},
    {1, "Bat", "BatShop"},
    {2, "Druid", "DruidShop"},
    {3, "Knight", "KnightShop"},
    {4, "Werewolf", "WerewolfShop"},
    {5, "Wizard", "WizardShop"},
}};
// The bought flag of an outfit number; empty for Red and numbers outside 0..5.
std::string_view OutfitBoughtFlag(int32_t outfit);

struct Spell {
    int32_t number;
    std::string_view name;
    std::string_view unlockedFlag;
};
// The spells that are bought in the shop; the basic spell (0) and the three
// Z spells (5 to 7) are always there and have no flag.
inline constexpr std::array<Spell, 4> kBoughtSpells = {{
    {1, "fire", "FireUnlocked"},
    {2, "ice", "IceUnlocked"},
    {3, "poison", "PoisonUnlocked"},
    {4, "thunder", "ThunderUnlocked"},
}};
// The unlocked flag of a spell number; empty for spells that need none.
std::string_view SpellUnlockedFlag(int32_t spell);

}  // namespace game::keys
