// The pictures texgen draws, by file: the HUD's (stars, round icons,
// joystick, panels, buttons, text) in hud_pictures.cpp, the glyphs the icons
// carry in glyphs.cpp, the menu's in menu_pictures.cpp; texgen.cpp lists
// every picture of assets/textures/ and where it goes.
#pragma once
#include <string>

#include "canvas.h"

namespace texgen {

constexpr float kPi = 3.14159265f;

inline vec4 Rgb(int r, int g, int b, float a = 1.0f) { return vec4(r / 255.0f, g / 255.0f, b / 255.0f, a); }

// --- hud_pictures.cpp
struct StarColors {
    vec4 light, dark, rim;
};
extern const StarColors kGold, kBlue, kEmpty;
void StarPicture(const std::string& path, const StarColors& k);
void RatingPicture(const std::string& path, int stars);
void Icon(const std::string& path, vec4 top, vec4 bottom, const Shape& glyph);
void JoystickBase(const std::string& path);
void JoystickKnob(const std::string& path);
void Panel(const std::string& path);
void ButtonBackground(const std::string& path, vec4 top, vec4 bottom);
void Text(Canvas& c, const std::string& fontFile, const std::string& text, float pixelHeight, vec2 centre, vec4 color);
void PleaseWait(const std::string& path, const std::string& fontFile);

// --- glyphs.cpp: white shapes for the round icons
Shape Triangle(vec2 a, vec2 b, vec2 c, float round = 0.0f);
Shape JumpGlyph();
Shape ReviveGlyph();
Shape ReloadGlyph();
Shape NextGlyph();
Shape HomeGlyph();
Shape PerspectiveGlyph();
Shape PauseGlyph();
Shape RateGlyph();
Shape Teardrop(vec2 at, float size, float lean);
Shape FlameGlyph();
Shape SnowGlyph();
Shape DropGlyph();
Shape BoltGlyph();
Shape OrbGlyph();
Shape StarGlyph(int points, float inner);
Shape CastGlyph();
Shape SpellsGlyph();
Shape HeartGlyph();

// --- battle_pictures.cpp: the boss-battle screen's tiles
struct BattleLook {
    int number;
    vec4 skyTop, skyBottom, floor, rim;
    int minions;   // minions shown (a minion battle), or 0 for the boss
    int grandeur;  // the boss: 0, 1 (flames behind it), 2 (flames and a crown)
};
void BattleTile(const std::string& path, const std::string& font, const BattleLook& look);

// --- menu_pictures.cpp: the menu's buttons, tiles, world pictures and portraits
void MenuPictures(const std::string& out, const std::string& font);

}  // namespace texgen
