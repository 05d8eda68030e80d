/*
 * Turns level numbers into store keys and scene names back into level numbers, and finds shop
 * flags by scanning the constant tables. Nothing here reads or writes the store itself.
 */
#include "game/core/progress_keys.h"

#include <charconv>

namespace game::keys {

std::string Unlock(int32_t levelNumber) { return "Unlock" + std::to_string(levelNumber); }

std::string Stars(int32_t levelNumber) { return std::to_string(levelNumber) + "star"; }

std::optional<int32_t> LevelNumber(std::string_view sceneName) {
    size_t dash = sceneName.rfind('-');
    std::string_view digits = dash == std::string_view::npos ? sceneName : sceneName.substr(dash + 1);
    if (digits.empty()) return std::nullopt;
    for (char c : digits)
        if (c < '0' || c > '9') return std::nullopt;
    int32_t n = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    // Only digits are left by now, so what can still fail is the range: "Level-2147483648" is one
    // past the 32-bit limit and gives no number.
    if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return n;
}

std::string_view OutfitBoughtFlag(int32_t outfit) {
    for (const Outfit& o : kOutfits)
        if (o.number == outfit) return o.boughtFlag;
    return {};
}

std::string_view SpellUnlockedFlag(int32_t spell) {
    for (const Spell& s : kBoughtSpells)
        if (s.number == spell) return s.unlockedFlag;
    return {};
}

}  // namespace game::keys
