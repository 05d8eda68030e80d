// AdvertCard: how the game's stand-in advert network looks on screen - a
// card like a mobile advert: an "Ad" badge, a headline, a picture and a line
// of text; an interstitial's close button comes after its short wait (a
// small ring counts it down), a rewarded video shows "Reward in N" with a
// bar until the reward is earned and a Skip (early, no reward) or Close
// button. Laid out in 1280x720 reference pixels scaled to the screen, and
// narrowed for tall screens so the card always fits.
#pragma once
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/ads/ad_service.h"
#include "engine/ui/rect_transform.h"

namespace engine {
class Renderer;
class SimulatedAdNetwork;
}  // namespace engine

namespace app {

class AdvertCard {
public:
    struct Text {
        std::string text;
        engine::ScreenRect rect;
        float pixelSize = 0.0f;
        glm::vec4 color{1.0f};
    };
    struct Layout {
        float scale = 1.0f;
        engine::ScreenRect card, badge, picture;
        // The close (or skip) button; pressable only when `closeShown`.
        engine::ScreenRect close;
        bool closeShown = false;
        // The interstitial's ring counting down to its close button, and the
        // rewarded video's bar: share done 0..1, < 0 when not drawn.
        float waitShare = -1.0f;
        float rewardShare = -1.0f;
        engine::ScreenRect bar;
        std::vector<Text> texts;
    };

    // `shown` seconds on screen, `left` until the close button (interstitial)
    // or the reward (rewarded), `length` the whole wait or video.
    static Layout LayoutFor(glm::vec2 screen, engine::AdKind kind, float shown, float left, float length,
                            bool canClose);
    static Layout LayoutFor(glm::vec2 screen, const engine::SimulatedAdNetwork& ads);
    static void Draw(engine::Renderer& renderer, const Layout& layout);
};

}  // namespace app
