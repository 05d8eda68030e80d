// Quality: how much the picture may cost. The player picks "high", "medium"
// or "low", or "auto" (the default), which lets the QualityGovernor
// (quality_governor.h) move along the ladder below as the frames allow.
//
// The ladder, best picture first; each rung gives up one thing:
//   0 "high"    multisampling as the player set it (4 by default), shadow map 2048
//   1           multisampling 2
//   2 "medium"  no multisampling
//   3           a shadow map of 1024 (a quarter of the texels to draw and read)
//   4 "low"     the 3D pass drawn at 0.75 of the window's size and stretched
//               to it (the HUD is drawn afterwards, at full size, so it stays sharp)
// The player's own "shadows": false (round blobs instead of the map) holds on
// every rung.
#pragma once
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine {

enum class Quality { Auto, High, Medium, Low };

struct QualityRung {
    int multisampling;  // the most samples per pixel (0: none)
    int shadowMapSize;  // texels a side
    float renderScale;  // of the 3D pass
};

// The ladder above, best first.
std::span<const QualityRung> QualityLadder();
// The rung a fixed level stands on, and the one Auto starts on ("medium").
int RungOf(Quality q);

// "auto", "high", "medium", "low".
std::string_view QualityName(Quality q);
// The level a name gives; nothing for any other text.
std::optional<Quality> ParseQuality(std::string_view name);
// The names for messages: "auto, high, medium or low".
const char* QualityNames();

// A rung for the debug overlay: "4x edges, shadow map 2048, 3D at 100%".
std::string DescribeRung(int rung, int multisampling, bool shadows);

}  // namespace engine
