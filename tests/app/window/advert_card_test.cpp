// The stand-in advert card: every text fits its place at the size it is drawn
// (measured with the game's own font, so nothing is shrunk or cut), every
// piece sits on the card on wide, phone-tall, square-ish and portrait
// screens, and the close button and countdowns follow the advert's time.
#include <SDL_ttf.h>

#include <algorithm>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "app/window/advert_card.h"

namespace {

using engine::AdKind;
using engine::ScreenRect;

// Line sizes as the renderer's text cache draws them: SDL2_ttf at the pixel
// size plus an outline on each side.
class FontMeasure {
public:
    FontMeasure() {
        ok_ = TTF_Init() == 0;
    }
    ~FontMeasure() {
        for (auto& [size, f] : fonts_) TTF_CloseFont(f);
        if (ok_) TTF_Quit();
    }
    bool Ok() const { return ok_; }
    // The size of a (possibly several-line) text.
    glm::vec2 Size(const std::string& text, float pixelSize) {
        int px = static_cast<int>(std::lround(pixelSize));
        TTF_Font*& f = fonts_[px];
        if (!f) f = TTF_OpenFont(SHARDHOP_ASSET_DIR "/fonts/DejaVuSans-Bold.ttf", px);
        if (!f) return glm::vec2(1e9f);
        const int outline = std::max(1, px / 14);
        glm::vec2 size(0.0f);
        size_t start = 0;
        while (start <= text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            int w = 0, h = 0;
            std::string line = text.substr(start, end - start);
            TTF_SizeUTF8(f, line.empty() ? " " : line.c_str(), &w, &h);
            size.x = std::max(size.x, static_cast<float>(w + 2 * outline));
            size.y += static_cast<float>(h + 2 * outline);
            start = end + 1;
        }
        return size;
    }

private:
    bool ok_ = false;
    std::map<int, TTF_Font*> fonts_;
};

bool Inside(const ScreenRect& inner, const ScreenRect& outer) {
    const float e = 0.5f;
    return inner.min.x >= outer.min.x - e && inner.min.y >= outer.min.y - e &&
           inner.Max().x <= outer.Max().x + e && inner.Max().y <= outer.Max().y + e;
}

bool HasText(const app::AdvertCard::Layout& l, const std::string& text) {
    return std::any_of(l.texts.begin(), l.texts.end(), [&](const auto& t) { return t.text == text; });
}

TEST(AdvertCard, TextsFitTheirPlacesOnEveryScreen) {
    FontMeasure font;
    ASSERT_TRUE(font.Ok()) << TTF_GetError();
    struct Moment {
        AdKind kind;
        float shown, left, length;
        bool canClose;
    } moments[] = {
        {AdKind::Interstitial, 0.2f, 0.8f, 1.0f, false},
        {AdKind::Interstitial, 1.5f, 0.0f, 1.0f, true},
        {AdKind::Rewarded, 0.1f, 2.9f, 3.0f, true},
        {AdKind::Rewarded, 3.2f, 0.0f, 3.0f, true},
    };
    for (glm::vec2 screen : {glm::vec2(1280, 720), glm::vec2(2340, 1080), glm::vec2(1024, 768), glm::vec2(405, 720),
                             glm::vec2(640, 360)}) {
        for (const Moment& m : moments) {
            SCOPED_TRACE(std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y)) +
                         (m.kind == AdKind::Rewarded ? " rewarded " : " interstitial ") + std::to_string(m.shown));
            auto l = app::AdvertCard::LayoutFor(screen, m.kind, m.shown, m.left, m.length, m.canClose);
            EXPECT_TRUE(Inside(l.card, {{0, 0}, screen})) << "the card is on the screen";
            EXPECT_TRUE(Inside(l.picture, l.card));
            EXPECT_TRUE(Inside(l.close, l.card));
            for (const auto& t : l.texts) {
                SCOPED_TRACE(t.text);
                EXPECT_TRUE(Inside(t.rect, l.card));
                const glm::vec2 size = font.Size(t.text, t.pixelSize);
                EXPECT_LE(size.x, t.rect.size.x + 0.5f) << "drawn " << size.x << " wide";
                EXPECT_LE(size.y, t.rect.size.y + 0.5f) << "drawn " << size.y << " high";
            }
        }
    }
}

TEST(AdvertCard, CloseButtonAndCountdownsFollowTheAdvertsTime) {
    const glm::vec2 screen(1280, 720);
    using app::AdvertCard;
    // An interstitial: a wait ring for its first second, then the close button.
    auto waiting = AdvertCard::LayoutFor(screen, AdKind::Interstitial, 0.5f, 0.5f, 1.0f, false);
    EXPECT_FALSE(waiting.closeShown);
    EXPECT_NEAR(waiting.waitShare, 0.5f, 1e-5f);
    auto closable = AdvertCard::LayoutFor(screen, AdKind::Interstitial, 1.0f, 0.0f, 1.0f, true);
    EXPECT_TRUE(closable.closeShown);
    EXPECT_LT(closable.waitShare, 0.0f);
    EXPECT_LT(closable.rewardShare, 0.0f) << "an interstitial has no reward bar";

    // A rewarded video of 3 s: the seconds left, rounded up, then the reward.
    struct Case {
        float left;
        const char* status;
        const char* button;
        float share;
    } cases[] = {
        {3.0f, "Reward in 3", "Skip", 0.0f},
        {2.01f, "Reward in 3", "Skip", 0.33f},
        {2.0f, "Reward in 2", "Skip", 0.333f},
        {0.4f, "Reward in 1", "Skip", 0.867f},
        {0.0f, "Reward earned!", "Close", 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left);
        auto l = AdvertCard::LayoutFor(screen, AdKind::Rewarded, 3.0f - c.left, c.left, 3.0f, true);
        EXPECT_TRUE(l.closeShown) << "a video can always be skipped";
        EXPECT_TRUE(HasText(l, c.status));
        EXPECT_TRUE(HasText(l, c.button));
        EXPECT_NEAR(l.rewardShare, c.share, 0.01f);
    }
}

}  // namespace
