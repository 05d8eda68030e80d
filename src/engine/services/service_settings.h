// ServiceSettings: the settings of the platform and advert services - the
// application's identifier, the three advert identifiers and the simulated
// network's timings - read from a small JSON file that the app ships:
//
//   { "applicationId": "com.shardhop.game",
//     "adverts": { "appId": "...", "interstitialAdUnitId": "...",
//                  "rewardedAdUnitId": "...",
//                  "fillDelaySeconds": 1.5, "advertSeconds": 3,
//                  "closeAfterSeconds": 1 } }
//
// Every key may be left out (its default holds); an unknown key, a wrong type
// or a bad value is an error naming the file and the key.
#pragma once
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/ads/ad_service.h"
#include "engine/ads/simulated_ad_network.h"

namespace engine {

struct ServiceSettings {
    std::string applicationId = "com.shardhop.game";
    AdIdentifiers ads;
    SimulatedAdSettings simulatedAds;
};

class SettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// `source` names the text in error messages (usually the file path).
ServiceSettings ParseServiceSettings(std::string_view text, std::string_view source);
// Throws SettingsError when the file cannot be read or is not valid.
ServiceSettings LoadServiceSettings(const std::string& path);

}  // namespace engine
