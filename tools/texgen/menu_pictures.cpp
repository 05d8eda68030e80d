// The menu's pictures: its icons and name plates, the level
// tiles, the "soon" badge, the world pictures and the outfit portraits.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "pictures.h"

namespace texgen {

namespace {

// --- the menu: glyphs, level tiles, world pictures, portraits, badges

Shape Seg(vec2 a, vec2 b, float r) {
    return [a, b, r](vec2 p) { return Segment(p, a, b, r); };
}
Shape Disc(vec2 at, float r) {
    return [at, r](vec2 p) { return Circle(p - at, r); };
}
Shape Rect(vec2 at, vec2 half, float round = 0.0f) {
    return [at, half, round](vec2 p) { return Box(p - at, half, round); };
}
Shape Poly(std::vector<vec2> v, float round = 0.0f) {
    return [v, round](vec2 p) { return Polygon(p, v) - round; };
}

Shape PlayGlyph() { return Triangle(vec2(-0.26f, 0.42f), vec2(-0.26f, -0.42f), vec2(0.44f, 0.0f), 0.06f); }

Shape BackGlyph() {
    return Union(Triangle(vec2(-0.5f, 0.0f), vec2(-0.08f, 0.4f), vec2(-0.08f, -0.4f), 0.04f),
                 Seg(vec2(-0.2f, 0.0f), vec2(0.42f, 0.0f), 0.12f));
}

Shape PersonGlyph() {
    return Union(Disc(vec2(0, 0.24f), 0.2f),
                 Cut(Rect(vec2(0, -0.32f), vec2(0.36f, 0.26f), 0.22f), Rect(vec2(0, -0.66f), vec2(0.5f, 0.1f))));
}

Shape SwordsGlyph() {
    Shape a = Union(Seg(vec2(-0.38f, -0.38f), vec2(0.36f, 0.4f), 0.07f), Seg(vec2(-0.44f, -0.14f), vec2(-0.14f, -0.44f), 0.06f));
    Shape b = Union(Seg(vec2(0.38f, -0.38f), vec2(-0.36f, 0.4f), 0.07f), Seg(vec2(0.44f, -0.14f), vec2(0.14f, -0.44f), 0.06f));
    return Union(a, b);
}

Shape WandGlyph() {
    auto big = StarPoints(0.3f, 0.13f, vec2(0.16f, 0.2f));
    Shape star = [big](vec2 p) { return Polygon(p, big) - 0.02f; };
    return Union(Union(star, Seg(vec2(-0.45f, -0.45f), vec2(0.02f, 0.04f), 0.07f)),
                 Union(Disc(vec2(-0.3f, 0.34f), 0.06f), Disc(vec2(0.42f, -0.24f), 0.05f)));
}

Shape QuestionGlyph() {
    Shape hook = [](vec2 p) {
        vec2 c(0, 0.2f);
        float a = std::atan2(p.y - c.y, p.x - c.x);
        float ring = std::abs(glm::length(p - c) - 0.22f) - 0.085f;
        // The hook opens at the lower left.
        if (a < -0.7f && a > -2.6f) return 1.0f;
        return ring;
    };
    return Union(Union(hook, Seg(vec2(0.14f, 0.04f), vec2(0.0f, -0.12f), 0.085f)), Disc(vec2(0.0f, -0.4f), 0.1f));
}

Shape AdvertGlyph() {
    Shape screen = Cut(Rect(vec2(0, 0.04f), vec2(0.5f, 0.34f), 0.08f), Rect(vec2(0, 0.04f), vec2(0.4f, 0.25f), 0.04f));
    Shape play = Triangle(vec2(-0.1f, 0.18f), vec2(-0.1f, -0.1f), vec2(0.16f, 0.04f), 0.02f);
    return Union(Union(screen, play), Seg(vec2(-0.2f, -0.46f), vec2(0.2f, -0.46f), 0.06f));
}

Shape LockGlyph() {
    Shape shackle = Cut(Outline(Disc(vec2(0, 0.12f), 0.24f), 0.07f), Rect(vec2(0, -0.2f), vec2(0.5f, 0.3f)));
    Shape legs = Union(Seg(vec2(-0.24f, 0.12f), vec2(-0.24f, -0.05f), 0.07f), Seg(vec2(0.24f, 0.12f), vec2(0.24f, -0.05f), 0.07f));
    Shape body = Cut(Rect(vec2(0, -0.24f), vec2(0.36f, 0.26f), 0.06f),
                     Union(Disc(vec2(0, -0.18f), 0.07f), Seg(vec2(0, -0.18f), vec2(0, -0.34f), 0.035f)));
    return Union(Union(shackle, legs), body);
}

// A square tile for a level button: the open face or the locked one.
void LevelTile(const std::string& path, vec4 top, vec4 bottom, bool locked) {
    Canvas c(256, 256);
    Shape tile = [](vec2 p) { return Box(p, vec2(0.88f), 0.28f); };
    if (locked) {
        // A locked tile cannot be pressed: flat, with no shadow and no top light.
        c.Fill(tile, bottom);
        c.Fill(Grow(tile, -0.06f), top);
    } else {
        c.Fill(Move(tile, vec2(0, -0.07f)), vec4(0.05f, 0.05f, 0.18f, 0.45f), 0.07f);
        c.Fill(tile, bottom * vec4(0.7f, 0.7f, 0.7f, 1.0f));
        c.Fill(Grow(tile, -0.06f), Vertical(top, bottom, -0.8f, 0.8f));
        c.Fill(Cut(Grow(tile, -0.12f), Move(tile, vec2(0, -0.55f))), vec4(1, 1, 1, 0.2f));
    }
    if (locked) {
        Shape lock = Move(Scale(LockGlyph(), 0.42f), vec2(0.52f, -0.5f));
        c.Fill(lock, Rgb(150, 152, 168));
    }
    c.WritePng(path);
}

// A small ribbon that says a level or battle is still to come.
void SoonBadge(const std::string& path, const std::string& font) {
    Canvas c(256, 96);  // x in -2.67..2.67
    Shape ribbon = [](vec2 p) { return Box(p, vec2(2.5f, 0.72f), 0.7f); };
    c.Fill(Move(ribbon, vec2(0, -0.08f)), vec4(0.05f, 0.05f, 0.18f, 0.4f), 0.08f);
    c.Fill(ribbon, Rgb(170, 70, 20));
    c.Fill(Grow(ribbon, -0.1f), Vertical(Rgb(255, 196, 80), Rgb(240, 120, 30), -0.7f, 0.7f));
    Text(c, font, "SOON", 52.0f, vec2(129, 50), vec4(0.3f, 0.1f, 0.0f, 0.4f));
    Text(c, font, "SOON", 52.0f, vec2(128, 48), vec4(1, 1, 1, 1));
    c.WritePng(path);
}

// A world's picture on a rounded card: its sky, its ground and one landmark.
struct World {
    vec4 skyTop, skyBottom, far, ground, groundDark;
};

void WorldPicture(const std::string& path, const World& w, const std::function<void(Canvas&)>& landmark) {
    Canvas c(384, 256);  // x in -1.5..1.5
    Shape card = [](vec2 p) { return Box(p, vec2(1.44f, 0.94f), 0.2f); };
    c.Fill(Move(card, vec2(0, -0.04f)), vec4(0.05f, 0.05f, 0.18f, 0.4f), 0.05f);
    c.Fill(card, Rgb(255, 255, 255));
    Shape inner = Grow(card, -0.05f);
    c.Fill(inner, Vertical(w.skyTop, w.skyBottom, -0.2f, 0.9f));
    // Far hills, then the ground, each clipped to the card.
    Shape hills = [](vec2 p) { return p.y - (-0.1f + 0.16f * std::sin(p.x * 2.3f + 0.6f) + 0.08f * std::sin(p.x * 5.1f)); };
    c.Fill([inner, hills](vec2 p) { return std::max(inner(p), hills(p)); }, w.far);
    Shape ground = [](vec2 p) { return p.y - (-0.42f + 0.07f * std::sin(p.x * 1.7f)); };
    c.Fill([inner, ground](vec2 p) { return std::max(inner(p), ground(p)); }, Vertical(w.ground, w.groundDark, -0.9f, -0.35f));
    landmark(c);
    c.Fill(Outline(inner, 0.01f), vec4(1, 1, 1, 0.5f));
    c.WritePng(path);
}

void Cloud(Canvas& c, vec2 at, float s) {
    Shape cloud = Union(Union(Disc(at, 0.14f * s), Disc(at + vec2(0.16f, 0.04f) * s, 0.11f * s)),
                        Union(Disc(at + vec2(-0.16f, -0.02f) * s, 0.1f * s), Rect(at + vec2(0, -0.06f) * s, vec2(0.24f, 0.06f) * s, 0.06f * s)));
    c.Fill(cloud, Rgb(255, 255, 255, 0.9f));
}

void WorldPictures(const std::string& out) {
    WorldPicture(out + "world_beach.png",
                 {Rgb(90, 180, 255), Rgb(190, 235, 255), Rgb(40, 150, 210), Rgb(250, 226, 160), Rgb(226, 190, 110)},
                 [](Canvas& c) {
                     c.Fill(Disc(vec2(0.95f, 0.55f), 0.17f), Rgb(255, 236, 120), 0.02f);
                     Cloud(c, vec2(-0.8f, 0.55f), 1.0f);
                     // A palm leaning over the sand.
                     c.Fill(Seg(vec2(-0.5f, -0.55f), vec2(-0.38f, 0.12f), 0.045f), Rgb(140, 90, 50));
                     for (int i = 0; i < 5; ++i) {
                         float a = 0.3f + static_cast<float>(i) * 0.62f;
                         vec2 tip = vec2(-0.38f, 0.14f) + vec2(std::cos(a), std::sin(a) * 0.55f) * 0.36f;
                         c.Fill(Seg(vec2(-0.38f, 0.14f), tip, 0.05f), Rgb(60, 170, 80));
                     }
                     c.Fill(Disc(vec2(-0.36f, 0.1f), 0.05f), Rgb(120, 80, 40));
                     c.Fill(Rect(vec2(0.6f, -0.6f), vec2(0.12f, 0.05f), 0.04f), Rgb(255, 120, 120));
                 });
    WorldPicture(out + "world_snow.png",
                 {Rgb(150, 190, 240), Rgb(225, 240, 255), Rgb(200, 220, 245), Rgb(250, 252, 255), Rgb(205, 220, 240)},
                 [](Canvas& c) {
                     c.Fill(Poly({vec2(-0.2f, -0.2f), vec2(0.35f, 0.62f), vec2(0.95f, -0.2f)}, 0.02f), Rgb(120, 140, 180));
                     c.Fill(Poly({vec2(0.2f, 0.4f), vec2(0.35f, 0.62f), vec2(0.5f, 0.4f), vec2(0.35f, 0.46f)}, 0.01f), Rgb(255, 255, 255));
                     for (float x : {-0.85f, -0.55f}) {
                         for (int k = 0; k < 3; ++k) {
                             float y = -0.45f + 0.16f * k, h = 0.3f - 0.06f * k;
                             c.Fill(Poly({vec2(x - h * 0.8f, y), vec2(x + h * 0.8f, y), vec2(x, y + h)}, 0.01f), Rgb(40, 110, 90));
                         }
                     }
                     for (vec2 f : {vec2(-0.2f, 0.6f), vec2(0.9f, 0.7f), vec2(-1.1f, 0.3f), vec2(0.7f, 0.2f), vec2(0.1f, 0.75f)})
                         c.Fill(Disc(f, 0.03f), Rgb(255, 255, 255, 0.9f));
                 });
    WorldPicture(out + "world_desert.png",
                 {Rgb(255, 170, 90), Rgb(255, 225, 150), Rgb(230, 150, 80), Rgb(245, 196, 110), Rgb(220, 150, 70)},
                 [](Canvas& c) {
                     c.Fill(Disc(vec2(-0.7f, 0.45f), 0.22f), Rgb(255, 245, 180), 0.03f);
                     c.Fill(Poly({vec2(0.25f, -0.3f), vec2(0.6f, 0.25f), vec2(0.95f, -0.3f)}, 0.01f), Rgb(200, 130, 70));
                     // A cactus.
                     Shape cactus = Union(Seg(vec2(-0.2f, -0.62f), vec2(-0.2f, 0.05f), 0.07f),
                                          Union(Union(Seg(vec2(-0.2f, -0.25f), vec2(-0.38f, -0.25f), 0.05f), Seg(vec2(-0.38f, -0.25f), vec2(-0.38f, -0.05f), 0.05f)),
                                                Union(Seg(vec2(-0.2f, -0.35f), vec2(-0.04f, -0.35f), 0.05f), Seg(vec2(-0.04f, -0.35f), vec2(-0.04f, -0.18f), 0.05f))));
                     c.Fill(cactus, Rgb(70, 150, 70));
                 });
    WorldPicture(out + "world_flat.png",
                 {Rgb(110, 190, 255), Rgb(210, 240, 255), Rgb(120, 200, 110), Rgb(130, 215, 100), Rgb(80, 165, 70)},
                 [](Canvas& c) {
                     Cloud(c, vec2(-0.5f, 0.5f), 1.2f);
                     Cloud(c, vec2(0.7f, 0.62f), 0.8f);
                     // A little house and a tree on the meadow.
                     c.Fill(Rect(vec2(0.5f, -0.36f), vec2(0.2f, 0.14f)), Rgb(250, 240, 220));
                     c.Fill(Poly({vec2(0.26f, -0.22f), vec2(0.74f, -0.22f), vec2(0.5f, 0.0f)}, 0.01f), Rgb(210, 70, 60));
                     c.Fill(Rect(vec2(0.5f, -0.42f), vec2(0.05f, 0.08f)), Rgb(140, 90, 50));
                     c.Fill(Seg(vec2(-0.6f, -0.55f), vec2(-0.6f, -0.2f), 0.04f), Rgb(130, 85, 50));
                     c.Fill(Disc(vec2(-0.6f, -0.12f), 0.17f), Rgb(60, 150, 60));
                     for (vec2 f : {vec2(-0.1f, -0.6f), vec2(0.05f, -0.68f), vec2(-0.95f, -0.62f)})
                         c.Fill(Disc(f, 0.03f), Rgb(255, 230, 90));
                 });
}

// Portraits of the six characters for the shop: a head with each one's mark.
Shape PortraitHead() { return Union(Disc(vec2(0, -0.02f), 0.3f), Rect(vec2(0, -0.5f), vec2(0.34f, 0.14f), 0.12f)); }

void Portraits(const std::string& out) {
    Shape head = PortraitHead();
    Shape eyes = Union(Disc(vec2(-0.11f, 0.0f), 0.05f), Disc(vec2(0.11f, 0.0f), 0.05f));
    auto portrait = [&](const char* name, vec4 top, vec4 bottom, Shape mark) {
        Icon(out + "portrait_" + name + ".png", top, bottom, Cut(Union(head, mark), eyes));
    };
    portrait("red", Rgb(255, 120, 110), Rgb(200, 40, 40),
             Union(Rect(vec2(0, 0.2f), vec2(0.32f, 0.1f), 0.08f), Rect(vec2(0.22f, 0.13f), vec2(0.22f, 0.04f), 0.03f)));
    portrait("bat", Rgb(140, 110, 190), Rgb(75, 58, 102),
             Union(Union(Triangle(vec2(-0.28f, 0.1f), vec2(-0.08f, 0.22f), vec2(-0.26f, 0.52f)),
                         Triangle(vec2(0.28f, 0.1f), vec2(0.08f, 0.22f), vec2(0.26f, 0.52f))),
                   Union(Triangle(vec2(-0.3f, -0.4f), vec2(-0.7f, -0.1f), vec2(-0.62f, -0.52f)),
                         Triangle(vec2(0.3f, -0.4f), vec2(0.7f, -0.1f), vec2(0.62f, -0.52f)))));
    portrait("druid", Rgb(120, 200, 120), Rgb(50, 120, 60),
             Cut(Poly({vec2(-0.4f, -0.2f), vec2(0.4f, -0.2f), vec2(0.0f, 0.62f)}, 0.04f), Disc(vec2(0, -0.06f), 0.24f)));
    portrait("knight", Rgb(200, 208, 220), Rgb(110, 118, 130),
             Union(Cut(Rect(vec2(0, 0.06f), vec2(0.34f, 0.34f), 0.14f), Rect(vec2(0, 0.0f), vec2(0.24f, 0.03f))),
                   Seg(vec2(0, 0.4f), vec2(0.06f, 0.6f), 0.05f)));
    portrait("werewolf", Rgb(180, 140, 100), Rgb(106, 76, 51),
             Union(Union(Triangle(vec2(-0.3f, 0.1f), vec2(-0.06f, 0.22f), vec2(-0.22f, 0.56f)),
                         Triangle(vec2(0.3f, 0.1f), vec2(0.06f, 0.22f), vec2(0.22f, 0.56f))),
                   Rect(vec2(0, -0.18f), vec2(0.14f, 0.12f), 0.08f)));
    portrait("wizard", Rgb(110, 130, 230), Rgb(45, 61, 148),
             Union(Poly({vec2(-0.42f, 0.16f), vec2(0.42f, 0.16f), vec2(0.1f, 0.72f)}, 0.03f),
                   Rect(vec2(0, 0.17f), vec2(0.46f, 0.05f), 0.04f)));
}

// --- the shop's states: a face for a button that cannot be pressed, the face
// of the item in use, and the mark and frame of the worn item's card.

// A button that cannot be pressed now: flat and grey, with neither the drop
// shadow nor the top light of a live button, so it does not look pressable.
void GreyButton(const std::string& path) {
    Canvas c(384, 128);  // x in -3..3
    Shape pill = [](vec2 p) { return Box(p, vec2(2.9f, 0.86f), 0.6f); };
    c.Fill(pill, Rgb(172, 174, 188));
    c.Fill(Grow(pill, -0.07f), Rgb(208, 210, 220));
    c.WritePng(path);
}

// The face of the worn item's button: a flat cream plate in a gold rim, a
// state rather than a button (pressing it wears the item again, nothing more).
void WornButton(const std::string& path) {
    Canvas c(384, 128);
    Shape pill = [](vec2 p) { return Box(p, vec2(2.9f, 0.86f), 0.6f); };
    c.Fill(pill, Rgb(230, 170, 30));
    c.Fill(Grow(pill, -0.11f), Rgb(255, 247, 214));
    c.WritePng(path);
}

Shape TickGlyph() {
    return Union(Seg(vec2(-0.4f, 0.02f), vec2(-0.12f, -0.28f), 0.11f), Seg(vec2(-0.12f, -0.28f), vec2(0.42f, 0.32f), 0.11f));
}

// The worn item's badge: a green disc in a white rim with a white tick.
void WornBadge(const std::string& path) {
    Canvas c(128, 128);
    Shape disc = [](vec2 p) { return Circle(p, 0.92f); };
    c.Fill(disc, Rgb(255, 255, 255));
    c.Fill(Grow(disc, -0.14f), Vertical(Rgb(110, 220, 110), Rgb(30, 160, 70), -0.8f, 0.8f));
    c.Fill(Scale(TickGlyph(), 1.1f), Rgb(255, 255, 255));
    c.WritePng(path);
}

// The worn item's frame: a gold band round a card (drawn a little outside it).
void WornFrame(const std::string& path) {
    Canvas c(256, 512);  // x in -0.5..0.5
    Shape card = [](vec2 p) { return Box(p, vec2(0.47f, 0.97f), 0.09f); };
    c.Fill(Outline(Grow(card, -0.02f), 0.02f), Rgb(255, 200, 40));
    c.Fill(Outline(Grow(card, -0.02f), 0.008f), Rgb(255, 240, 160));
    c.WritePng(path);
}

}  // namespace

void MenuPictures(const std::string& out, const std::string& font) {
    // A neutral pill that an Image's colour tints (the worlds' name plates).
    ButtonBackground(out + "button_white.png", Rgb(255, 255, 255), Rgb(200, 204, 220));
    Icon(out + "icon_play.png", Rgb(130, 230, 120), Rgb(40, 170, 70), PlayGlyph());
    Icon(out + "icon_back.png", Rgb(130, 190, 255), Rgb(50, 110, 230), BackGlyph());
    Icon(out + "icon_character.png", Rgb(255, 140, 160), Rgb(220, 50, 90), PersonGlyph());
    Icon(out + "icon_spells.png", Rgb(210, 170, 255), Rgb(120, 80, 210), WandGlyph());
    Icon(out + "icon_battle.png", Rgb(255, 170, 90), Rgb(225, 70, 40), SwordsGlyph());
    Icon(out + "icon_help.png", Rgb(120, 230, 230), Rgb(30, 150, 170), QuestionGlyph());
    Icon(out + "icon_advert.png", Rgb(255, 230, 110), Rgb(235, 160, 20), AdvertGlyph());
    LevelTile(out + "level_open.png", Rgb(120, 200, 255), Rgb(40, 110, 230), false);
    LevelTile(out + "level_locked.png", Rgb(200, 202, 212), Rgb(176, 178, 192), true);
    SoonBadge(out + "badge_soon.png", font);
    GreyButton(out + "button_grey.png");
    WornButton(out + "button_worn.png");
    WornBadge(out + "badge_worn.png");
    WornFrame(out + "frame_worn.png");
    WorldPictures(out);
    Portraits(out);
}

}  // namespace texgen
