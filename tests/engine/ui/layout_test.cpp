#include <gtest/gtest.h>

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
    const std::vector<std::string> expected{
        "entity \"ReviveButton\": Button: entity ReviveButton has no Target",
        "entity \"Ring\": Image: fill method \"Spiral\" is not Horizontal, Vertical or Radial",
        "entity \"Title\": Label: alignment \"Middle\" is not Left, Center or Right",
    };
    EXPECT_EQ(problems, expected);
    f.S().FinishBuild();
}
