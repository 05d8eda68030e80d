/*
 * Lays out and paints the card for a simulated advert. LayoutFor turns the screen size and the
 * advert's timing into rectangles, texts and shares from 0 to 1 without drawing anything, and Draw
 * paints the result. Draw shows the reward bar or the waiting ring when its share is zero or more,
 * and the close button in place of the ring when closeShown is set.
 */
#include "app/window/advert_card.h"

#include <algorithm>
#include <cmath>

#include "engine/ads/simulated_ad_network.h"
#include "engine/render/gl/renderer.h"

namespace app {
namespace {
constexpr glm::vec4 kInk{0.22f, 0.2f, 0.32f, 1.0f};
constexpr glm::vec4 kAccent{1.0f, 0.62f, 0.25f, 1.0f};
constexpr glm::vec4 kBlue{0.36f, 0.56f, 0.92f, 1.0f};
constexpr glm::vec4 kGreen{0.32f, 0.74f, 0.45f, 1.0f};

engine::ScreenRect Rect(glm::vec2 origin, float s, glm::vec2 at, glm::vec2 size) {
    return {origin + at * s, size * s};
}
}  // namespace

AdvertCard::Layout AdvertCard::LayoutFor(glm::vec2 screen, engine::AdKind kind, float shown, float left,
                                         float length, bool canClose) {
    (void)shown;
    Layout l;
    // The card is 880x520 reference pixels; a tall or narrow screen scales
    // it down to its width.
    const glm::vec2 cardSize(880, 520);
    // At 1280x720 the height decides: s is 1 and the card starts at (200, 100). At 720x1280 the
    // width decides: s is about 0.77 and the card is about 677 pixels wide, 94% of the screen.
    const float s = std::min(screen.y / 720.0f, screen.x * 0.94f / cardSize.x);
    l.scale = s;
    const glm::vec2 o = screen * 0.5f - cardSize * 0.5f * s;
    l.card = {o, cardSize * s};
    const bool rewarded = kind == engine::AdKind::Rewarded;

    l.badge = Rect(o, s, {28, 26}, {64, 36});
    l.texts.push_back({"Ad", l.badge, 24 * s, kInk});
    l.texts.push_back({rewarded ? "Rewarded video" : "Sponsored", Rect(o, s, {104, 26}, {320, 36}), 24 * s,
                       {0.5f, 0.48f, 0.62f, 1.0f}});
    l.texts.push_back({"Shardhop Stand-in Adverts", Rect(o, s, {60, 84}, {760, 64}), 44 * s, kAccent});
    l.picture = Rect(o, s, {290, 160}, {300, 170});
    l.texts.push_back({"Where a real advert would play, the game's own\ntest network shows this card.",
                       Rect(o, s, {60, 344}, {760, 76}), 26 * s, kInk});

    l.close = Rect(o, s, {880 - 28 - 64, 22}, {64, 64});
    if (rewarded) {
        l.bar = Rect(o, s, {60, 446}, {440, 28});
        // With 12 of 30 seconds left the share is 0.6. A length of zero counts as complete, which
        // also avoids dividing by it.
        l.rewardShare = length > 0.0f ? std::clamp(1.0f - left / length, 0.0f, 1.0f) : 1.0f;
        const engine::ScreenRect status = Rect(o, s, {520, 432}, {320, 56});
        // Rounding up shows 5 for 4.2 seconds left, and the countdown ends on 1, never on 0.
        if (left > 0.0f)
            l.texts.push_back({"Reward in " + std::to_string(static_cast<int>(std::ceil(left))), status, 30 * s,
                               kBlue});
        else
            l.texts.push_back({"Reward earned!", status, 30 * s, kGreen});
        // A video can be skipped at any time; skipping forfeits the reward.
        l.close = Rect(o, s, {880 - 28 - 150, 22}, {150, 60});
        l.closeShown = canClose;
        l.texts.push_back({left > 0.0f ? "Skip" : "Close", l.close, 30 * s, {1, 1, 1, 1}});
    } else {
        l.closeShown = canClose;
        if (!canClose) l.waitShare = length > 0.0f ? std::clamp(1.0f - left / length, 0.0f, 1.0f) : 1.0f;
        if (canClose) l.texts.push_back({"\xC3\x97", l.close, 48 * s, {1, 1, 1, 1}});  // a multiplication sign
        l.texts.push_back({"Tap \xC3\x97 to go back to the game", Rect(o, s, {60, 440}, {760, 44}), 24 * s,
                           {0.5f, 0.48f, 0.62f, 1.0f}});
    }
    return l;
}

AdvertCard::Layout AdvertCard::LayoutFor(glm::vec2 screen, const engine::SimulatedAdNetwork& ads) {
    const bool rewarded = ads.Showing() == engine::AdKind::Rewarded;
    // The length must be the span that SecondsLeft() counts down, or the shares come out wrong.
    const float length = rewarded ? ads.Settings().advertSeconds : ads.Settings().closeAfterSeconds;
    return LayoutFor(screen, ads.Showing(), ads.SecondsShown(), ads.SecondsLeft(), length, ads.CanClose());
}

void AdvertCard::Draw(engine::Renderer& r, const Layout& l) {
    const float s = l.scale;
    // Recovers the screen size from the card, which works only while LayoutFor centres it: 200 * 2
    // + 880 gives 1280.
    const glm::vec2 screen = l.card.min * 2.0f + l.card.size;
    r.OverlayRect({{0, 0}, screen}, {0.06f, 0.05f, 0.12f, 0.94f});
    r.OverlayRect(l.card, {0.99f, 0.96f, 0.88f, 1.0f}, 36 * s);
    r.OverlayRect(l.badge, {1.0f, 0.84f, 0.3f, 1.0f}, 8 * s);
    if (!r.OverlayPicture("world_beach.png", l.picture)) r.OverlayRect(l.picture, kBlue, 20 * s);
    if (l.rewardShare >= 0.0f) {
        r.OverlayRect(l.bar, {0.85f, 0.83f, 0.9f, 1.0f}, l.bar.size.y * 0.5f);
        // The filled part is never narrower than it is high: at scale 1 a share of 0.5 gives 220
        // pixels, but 0.05 gives 28 rather than 22.
        engine::ScreenRect done{l.bar.min, {std::max(l.bar.size.x * l.rewardShare, l.bar.size.y), l.bar.size.y}};
        r.OverlayRect(done, l.rewardShare >= 1.0f ? kGreen : kBlue, l.bar.size.y * 0.5f);
    }
    if (l.closeShown) {
        r.OverlayRect(l.close, {0.3f, 0.28f, 0.4f, 0.92f}, std::min(l.close.size.x, l.close.size.y) * 0.5f);
    } else if (l.waitShare >= 0.0f) {
        // The interstitial's wait: a ring that closes as the button nears.
        const float ring = l.close.size.y;
        r.OverlayRect(l.close, {0.8f, 0.78f, 0.86f, 1.0f}, ring * 0.5f);
        // The inner shape shrinks about the centre, so the pale ring around it thickens. For a
        // 64-pixel button it is 64 wide at share 0, 38.4 at 0.5 and 12.8 at 1.
        engine::ScreenRect inner{l.close.min + glm::vec2(ring * 0.5f * l.waitShare * 0.8f),
                                 l.close.size - glm::vec2(ring * l.waitShare * 0.8f)};
        r.OverlayRect(inner, {0.55f, 0.52f, 0.66f, 1.0f}, inner.size.y * 0.5f);
    }
    // Texts come last so that they lie on top of the shapes.
    for (const Text& t : l.texts) r.OverlayText(t.text, t.rect, t.pixelSize, t.color);
}

}  // namespace app
