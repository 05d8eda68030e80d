// texgen: draws every picture of assets/textures/ from shapes, so the
// pictures can be changed by editing a recipe and running the tool. The
// recipes are in hud_pictures.cpp, glyphs.cpp and menu_pictures.cpp.
#include <cstdio>
#include <string>

#include "pictures.h"

using namespace texgen;

// Turns one assets folder argument into the whole set of pictures, calling one recipe after
// another. Most calls here pair a full output path with the colours or glyph to draw, so file
// names and palettes are decided in this function and the drawing in the recipes. MenuPictures is
// the exception: it gets the folder prefix and the font. A wrong argument count prints the usage
// line and returns 2 before anything is drawn.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: texgen <assets dir>\n");
        return 2;
    }
    std::string assets = argv[1];
    // The trailing slash must stay, because file names are appended directly: out + "panel.png"
    // becomes <assets>/textures/panel.png.
    std::string out = assets + "/textures/";
    std::string font = assets + "/fonts/DejaVuSans-Bold.ttf";

    StarPicture(out + "star_yellow.png", kGold);
    StarPicture(out + "star_blue.png", kBlue);
    StarPicture(out + "star_empty.png", kEmpty);
    // The bound is inclusive, so four files come out, stars_0.png to stars_3.png.
    for (int n = 0; n <= 3; ++n) RatingPicture(out + "stars_" + std::to_string(n) + ".png", n);

    // Colours go top first, then bottom. Rgb divides each 0-255 channel by 255, so 130 becomes
    // about 0.51, and alpha defaults to 1.
    Icon(out + "icon_jump.png", Rgb(130, 230, 120), Rgb(40, 170, 70), JumpGlyph());
    Icon(out + "icon_revive.png", Rgb(255, 140, 160), Rgb(220, 50, 90), ReviveGlyph());
    Icon(out + "icon_reload.png", Rgb(255, 200, 100), Rgb(240, 120, 30), ReloadGlyph());
    Icon(out + "icon_next.png", Rgb(130, 230, 120), Rgb(40, 170, 70), NextGlyph());
    Icon(out + "icon_home.png", Rgb(130, 190, 255), Rgb(50, 110, 230), HomeGlyph());
    Icon(out + "icon_perspective.png", Rgb(120, 230, 230), Rgb(30, 150, 170), PerspectiveGlyph());
    Icon(out + "icon_pause.png", Rgb(130, 190, 255), Rgb(50, 110, 230), PauseGlyph());
    Icon(out + "icon_rate.png", Rgb(200, 150, 255), Rgb(120, 70, 220), RateGlyph());

    Icon(out + "spell_basic.png", Rgb(210, 170, 255), Rgb(120, 80, 210), OrbGlyph());
    Icon(out + "spell_fire.png", Rgb(255, 170, 90), Rgb(225, 70, 40), FlameGlyph());
    Icon(out + "spell_ice.png", Rgb(170, 230, 255), Rgb(60, 150, 230), SnowGlyph());
    Icon(out + "spell_poison.png", Rgb(180, 240, 120), Rgb(70, 170, 60), DropGlyph());
    Icon(out + "spell_thunder.png", Rgb(255, 230, 110), Rgb(235, 160, 20), BoltGlyph());
    Icon(out + "spell_z1.png", Rgb(255, 150, 230), Rgb(200, 40, 160), StarGlyph(5, 0.45f));
    Icon(out + "spell_z2.png", Rgb(150, 255, 220), Rgb(30, 170, 140), StarGlyph(6, 0.55f));
    Icon(out + "spell_z3.png", Rgb(255, 250, 250), Rgb(120, 120, 150), StarGlyph(8, 0.6f));
    Icon(out + "icon_cast.png", Rgb(255, 190, 120), Rgb(230, 90, 50), CastGlyph());
    Icon(out + "icon_spell_select.png", Rgb(210, 170, 255), Rgb(120, 80, 210), SpellsGlyph());
    Icon(out + "icon_heart.png", Rgb(255, 140, 160), Rgb(220, 50, 90), HeartGlyph());

    JoystickBase(out + "joystick_base.png");
    JoystickKnob(out + "joystick_knob.png");
    Panel(out + "panel.png");
    PleaseWait(out + "please_wait.png", font);
    // These four colour pairs repeat those of icons above: green matches jump and next, blue home
    // and pause, orange reload, red revive and heart. They are separate literals, so changing a
    // shade means editing each copy.
    ButtonBackground(out + "button_green.png", Rgb(130, 230, 120), Rgb(40, 170, 70));
    ButtonBackground(out + "button_blue.png", Rgb(130, 190, 255), Rgb(50, 110, 230));
    ButtonBackground(out + "button_orange.png", Rgb(255, 200, 100), Rgb(240, 120, 30));
    ButtonBackground(out + "button_red.png", Rgb(255, 140, 160), Rgb(220, 50, 90));
    MenuPictures(out, font);
    // Each battle's tile: its arena's sky and floor (tools/battlegen), its enemy.
    const BattleLook battles[] = {
        {1, Rgb(91, 58, 122), Rgb(242, 165, 107), Rgb(90, 66, 56), Rgb(200, 60, 50), 0, 0},
        {2, Rgb(58, 104, 176), Rgb(159, 211, 242), Rgb(138, 154, 168), Rgb(60, 90, 170), 3, 0},
        {3, Rgb(106, 42, 90), Rgb(242, 138, 91), Rgb(90, 66, 56), Rgb(200, 60, 50), 0, 1},
        {4, Rgb(47, 106, 106), Rgb(184, 224, 200), Rgb(138, 154, 168), Rgb(40, 120, 110), 4, 0},
        {5, Rgb(58, 26, 64), Rgb(232, 106, 74), Rgb(90, 66, 56), Rgb(200, 60, 50), 0, 2},
        {6, Rgb(58, 42, 122), Rgb(200, 184, 242), Rgb(138, 154, 168), Rgb(90, 70, 180), 5, 0},
    };
    // The file name comes from the row's number field, not its position, so the row numbered 4
    // gives battle_4.png wherever it stands. Numbers must stay unique, or two rows would share one
    // path. Odd battles have 0 minions and show the boss, with grandeur rising 0, 1, 2; even ones
    // show 3, 4 and 5 minions.
    for (const BattleLook& b : battles) BattleTile(out + "battle_" + std::to_string(b.number) + ".png", font, b);
    std::printf("texgen: pictures written to %s\n", out.c_str());
    return 0;
}
