// The names the game's components find each other by: entity tags, the main
// camera's entity name, and the scene names of the menu, the levels and the
// battles. Scene files carry the same texts; code names them only from here.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace game {

namespace tags {
// Found by tag.
inline constexpr std::string_view kGameController = "GameController";
inline constexpr std::string_view kPlayer = "Player";
inline constexpr std::string_view kGameOverText = "GameOverText";
inline constexpr std::string_view kFinish = "Finish";
inline constexpr std::string_view kFixedJoy = "FixedJoy";
inline constexpr std::string_view kSpawnController = "SpawnController";
// Told apart in contacts.
inline constexpr std::string_view kJewel = "Jewel";
inline constexpr std::string_view kSpikes = "Spikes";
inline constexpr std::string_view kFloor = "Floor";
inline constexpr std::string_view kPlayerHitByEnemy = "PlayerHitByEnemy";
inline constexpr std::string_view kPlatformHor = "PlatformHor";
inline constexpr std::string_view kCrate = "Crate";
inline constexpr std::string_view kEnemyProjectile = "EnemyProjectile";
inline constexpr std::string_view kPlayerProjectile = "PlayerProjectile";
// The main camera: found by this entity name, else by this tag.
inline constexpr std::string_view kMainCamera = "MainCamera";
}  // namespace tags

namespace scenes {
inline constexpr std::string_view kMenu = "Start";
inline constexpr std::string_view kLevelPrefix = "Level-";
inline constexpr std::string_view kBattlePrefix = "Battle-";

// "Level-" followed by n in decimal ("Level-12").
inline std::string Level(int32_t n) { return std::string(kLevelPrefix) + std::to_string(n); }
// "Battle-" followed by n in decimal ("Battle-3").
inline std::string Battle(int32_t n) { return std::string(kBattlePrefix) + std::to_string(n); }
inline bool IsLevel(std::string_view sceneName) { return sceneName.starts_with(kLevelPrefix); }
inline bool IsBattle(std::string_view sceneName) { return sceneName.starts_with(kBattlePrefix); }
}  // namespace scenes

}  // namespace game
