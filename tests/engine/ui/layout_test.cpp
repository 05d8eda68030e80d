#include <gtest/gtest.h>

#include <string>

#include "engine/scene/schema.h"
#include "ui_fixture.h"

using namespace engine;
using uitest::UiFixture;

namespace {
struct AnchorCase {
    const char* anchor;
    glm::vec2 expectedMin;  // on 1280x720, offset (10, 20), size (100, 50)
};

void ExpectRect(const ScreenRect& r, glm::vec2 min, glm::vec2 size) {
    EXPECT_NEAR(r.min.x, min.x, 1e-3f);
    EXPECT_NEAR(r.min.y, min.y, 1e-3f);
    EXPECT_NEAR(r.size.x, size.x, 1e-3f);
    EXPECT_NEAR(r.size.y, size.y, 1e-3f);
}
}  // namespace

TEST(Layout, AnchorsPlaceTheMatchingPointOfTheRectangle) {
    const AnchorCase cases[] = {
        {"TopLeft", {10, 20}},         {"Top", {600, 20}},          {"TopRight", {1190, 20}},
        {"Left", {10, 355}},           {"Center", {600, 355}},      {"Right", {1190, 355}},
        {"BottomLeft", {10, 690}},     {"Bottom", {600, 690}},      {"BottomRight", {1190, 690}},
    };
    const ScreenRect screen{{0, 0}, {1280, 720}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.anchor);
        auto a = ParseAnchor(c.anchor);
        ASSERT_TRUE(a.has_value());
        ExpectRect(RectTransform::Place(*a, {10, 20}, {100, 50}, screen, 1.0f), c.expectedMin, {100, 50});
    }
}

TEST(Layout, ScaleFollowsTheScreenHeightAndStretchKeepsMargins) {
    UiFixture f;
    f.ui.SetScreenSize({2560, 1440});
    EXPECT_FLOAT_EQ(f.ui.Scale(), 2.0f);
    Entity& jump = f.Widget("JumpButton", "BottomRight", {-40, -40}, {120, 120});
    // 2x: 240 px square, 80 px in from the bottom-right corner.
    ExpectRect(f.ui.RectOf(jump), {2560 - 80 - 240, 1440 - 80 - 240}, {240, 240});

    Entity& overlay = f.Widget("PleaseWait", "Stretch", {20, 10}, {0, 0});
    ExpectRect(f.ui.RectOf(overlay), {40, 20}, {2560 - 80, 1440 - 40});

    // A rectangle bigger than its margins allow collapses to nothing, not below.
    Entity& tight = f.Widget("Tight", "Stretch", {2000, 0}, {0, 0});
    EXPECT_EQ(f.ui.RectOf(tight).size.x, 0.0f);
}

TEST(Layout, StretchedRowsSpanTheParentWidthAtTheirOwnHeight) {
    struct Case {
        const char* anchor;
        float width, scale;
        glm::vec2 min, size;  // offset (300, 14) or (300, -14), height 120
    } cases[] = {
        {"TopStretch", 1280, 1.0f, {300, 14}, {680, 120}},
        {"TopStretch", 960, 1.0f, {300, 14}, {360, 120}},
        {"BottomStretch", 960, 1.0f, {300, 720 - 14 - 120}, {360, 120}},
        // Margins and height scale; a row narrower than its margins is empty.
        {"TopStretch", 2560, 2.0f, {600, 28}, {1360, 240}},
        {"TopStretch", 500, 1.0f, {300, 14}, {0, 120}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.anchor) + " " + std::to_string(c.width));
        const bool bottom = std::string(c.anchor) == "BottomStretch";
        const ScreenRect parent{{0, 0}, {c.width, 720 * c.scale}};
        ExpectRect(RectTransform::Place(*ParseAnchor(c.anchor), {300, bottom ? -14.0f : 14.0f}, {50, 120}, parent,
                                        c.scale),
                   c.min, c.size);
    }
}

TEST(Layout, ARowThatFitsItsWidthShrinksWithEverythingInIt) {
    struct Case {
        float width;
        bool fit;
        float scale;  // inside the row
    } cases[] = {
        {1280, true, 1.0f},                   // 1200 fits in 1280 less 2 x 16
        {960, true, (960 - 32) / 1200.0f},    // 4:3: shrinks to the room left
        {960, false, 1.0f},                   // without fitWidth it runs off the sides
        {1560, true, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + (c.fit ? " fit" : ""));
        UiFixture f;
        f.ui.SetScreenSize({c.width, 720});
        Entity& row = f.Widget("Cards", "Center", {0, 40}, {1200, 360});
        row.Get<RectTransform>()->fitWidth = c.fit;
        Entity& card = f.Widget("WizardCard", "Center", {500, 0}, {184, 360}, &row);
        Entity& name = f.Widget("Name", "Top", {0, 170}, {152, 50}, &card);
        const float s = c.scale;
        EXPECT_FLOAT_EQ(f.ui.ScaleOf(row), s);
        EXPECT_FLOAT_EQ(f.ui.ScaleOf(name), s);
        ExpectRect(f.ui.RectOf(row), {c.width / 2 - 600 * s, 360 + 40 * s - 180 * s}, {1200 * s, 360 * s});
        const ScreenRect r = f.ui.RectOf(card);
        EXPECT_NEAR(r.Center().x, c.width / 2 + 500 * s, 1e-3f);
        EXPECT_NEAR(r.size.x, 184 * s, 1e-3f);
        EXPECT_NEAR(f.ui.RectOf(name).min.y, r.min.y + 170 * s, 1e-3f);
        // What is drawn gets the same scale (labels size their text by it).
        std::vector<UiWidget> drawn;
        name.Add<Label>();
        f.ui.WidgetsChanged();
        f.ui.CollectWidgets(drawn);
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_FLOAT_EQ(drawn[0].scale, s);
    }
}

TEST(Layout, NarrowWindowsShowTheScreenInALandscapeBand) {
    struct Case {
        glm::vec2 window;
        glm::vec2 min, size;
    } cases[] = {
        {{1280, 720}, {0, 0}, {1280, 720}},
        {{1560, 720}, {0, 0}, {1560, 720}},  // wider than 16:9: all of it
        {{960, 720}, {0, 0}, {960, 720}},    // 4:3 exactly: all of it
        {{405, 720}, {0, 208}, {405, 303}},  // upright: a 4:3 band in the middle
        {{720, 720}, {0, 90}, {720, 540}},
        {{0, 0}, {0, 0}, {1, 1}},  // a window not there yet
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.window.x) + "x" + std::to_string(c.window.y));
        ExpectRect(Ui::ScreenIn(c.window), c.min, c.size);
    }
}

TEST(Layout, AScreenInsideTheWindowPlacesAndHitsWidgetsInWindowPixels) {
    UiFixture f;
    f.S().BeginBuild("Level-1");
    f.S().CreateEntity("Controller").Add<uitest::Target>();
    Entity& jump = f.Widget("JumpButton", "BottomRight", {-20, -20}, {100, 100});
    Button& b = jump.Add<Button>();
    b.target = f.S().FindByUniqueName("Controller");
    b.operation = "Target.Hit";
    b.pressOnDown = true;
    f.S().FinishBuild();
    // An upright 405x720 window: the screen is the band 405x303 at y 208.
    f.ui.SetScreenRect(Ui::ScreenIn({405, 720}));
    const float k = 303.0f / 720.0f;
    EXPECT_FLOAT_EQ(f.ui.Scale(), k);
    const ScreenRect r = f.ui.RectOf(jump);
    ExpectRect(r, {405 - 120 * k, 208 + 303 - 120 * k}, {100 * k, 100 * k});
    // A finger on the button as drawn presses it; one in the dark band below does not.
    auto& target = *f.S().FindByUniqueName("Controller")->Get<uitest::Target>();
    f.input.PointerDown(1, {405 - 20 * k - 2, 208 + 303 + 40});
    f.rt.Frame(0.02f);
    EXPECT_EQ(target.presses, 0);
    f.input.PointerUp(1, {405 - 20 * k - 2, 208 + 303 + 40});
    f.input.PointerDown(2, r.Center());
    f.rt.Frame(0.02f);
    EXPECT_EQ(target.presses, 1);
}

TEST(Layout, ChildrenArePlacedInsideTheirNearestParentRectangle) {
    UiFixture f;
    Entity& popup = f.Widget("GameOverPopUp", "Center", {0, 0}, {400, 300});
    // A plain grouping entity in between adds no rectangle of its own.
    Entity& group = f.S().CreateEntity("Buttons", &popup);
    Entity& revive = f.Widget("ReviveButton", "BottomRight", {-10, -10}, {80, 40}, &group);
    ExpectRect(f.ui.RectOf(popup), {440, 210}, {400, 300});
    ExpectRect(f.ui.RectOf(revive), {440 + 400 - 10 - 80, 210 + 300 - 10 - 40}, {80, 40});
    // No RectTransform anywhere: the whole screen.
    Entity& plain = f.S().CreateEntity("Plain");
    ExpectRect(f.ui.RectOf(plain), {0, 0}, {1280, 720});
}

// A file naming an anchor that is not in the table is refused when it is read
// (tests/engine/assets/bad_files_test.cpp); the names themselves are exact.
TEST(Layout, AnchorNamesAreExact) {
    for (const auto& n : kAnchorNames) {
        EXPECT_EQ(ParseAnchor(n.name), n.value) << n.name;
        EXPECT_EQ(EnumNameOf(kAnchorNames, n.value), n.name);
    }
    for (const char* wrong : {"center", "Centre", "Middle", "", "TopLeft "}) EXPECT_FALSE(ParseAnchor(wrong)) << wrong;
}

TEST(UiCheck, ValidatorReportsEveryBadWidget) {
    UiFixture f;
    f.S().BeginBuild("Level-1");
    Entity& good = f.Widget("JumpButton", "BottomRight", {0, 0}, {100, 100});
    good.Add<uitest::Target>();
    good.Add<Button>().operation = "Target.Hit";
    Entity& bad = f.Widget("ReviveButton", "Center", {0, 0}, {100, 100});
    bad.Add<Button>().operation = "Target.Hit";  // no Target on its entity
    f.S().CreateEntity("Ring").Add<Image>().fillMethod = "Spiral";
    f.S().CreateEntity("Title").Add<Label>().alignment = "Middle";
    // Checked without running creation callbacks, as the validator loads scenes.
    std::vector<std::string> problems;
    CheckUiScene(f.S(), problems);
    CheckSchemaFields(f.S(), problems);
    const std::vector<std::string> expected{
        "entity \"ReviveButton\": Button: entity ReviveButton has no Target",
        "\"Ring\": Image.fillMethod is \"Spiral\"; it must be one of Horizontal, Vertical, Radial",
        "\"Title\": Label.alignment is \"Middle\"; it must be one of Left, Center, Right",
    };
    EXPECT_EQ(problems, expected);
    f.S().FinishBuild();
}
