/*
 * Changes labels, images and bars through their setters and checks what each change leaves behind:
 * an event in the trace, a stored value kept between 0 and 1, or a place in the list gathered from
 * the scene. The trace tests start tracing before they touch a widget and read the events back by
 * kind at the end. Each test makes its own UiFixture and builds its widgets in that fixture's
 * scene.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ui_fixture.h"

using namespace engine;
using uitest::UiFixture;

TEST(WidgetTrace, LabelWritesTextEventsOnlyWhenTheTextChanges) {
    UiFixture f;
    f.StartTrace();
    f.S().BeginBuild("Level-12");
    Entity& e = f.S().CreateEntity("CrystalText");
    Label& label = e.Add<Label>();
    f.S().CreateEntity("CrystalText").Add<Label>();  // a namesake: CrystalText#2
    f.S().FinishBuild();
    label.SetText("0");
    label.SetText("0");
    label.SetText("1");
    f.S().FindByUniqueName("CrystalText#2")->Get<Label>()->SetText("Level 12");
    const auto events = f.Events("text");
    // Four SetText calls give three events: the second "0" equals the text already held and leaves
    // none.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0]["entity"], "CrystalText");
    EXPECT_EQ(events[0]["value"], "0");
    EXPECT_EQ(events[1]["value"], "1");
    EXPECT_EQ(events[2]["entity"], "CrystalText#2");
    EXPECT_EQ(events[2]["value"], "Level 12");
    EXPECT_EQ(label.Text(), "1");
}

TEST(WidgetTrace, ImageWritesPictureEventsOnlyWhenThePictureChanges) {
    UiFixture f;
    f.StartTrace();
    Entity& e = f.S().CreateEntity("FirstStarProgress");
    Image& image = e.Add<Image>();
    image.SetPicture("stars/blue.png");
    image.SetPicture("stars/blue.png");
    image.SetPicture(Picture{{"stars/yellow.png"}});
    image.SetFillAmount(0.5f);  // a fill is not a picture change
    const auto events = f.Events("picture");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["entity"], "FirstStarProgress");
    EXPECT_EQ(events[0]["value"], "stars/blue.png");
    EXPECT_EQ(events[1]["value"], "stars/yellow.png");
}

TEST(WidgetValues, FillAndBarValuesStayInRange) {
    UiFixture f;
    Entity& e = f.S().CreateEntity("ReviveTimer");
    Image& image = e.Add<Image>();
    Bar& bar = e.Add<Bar>();
    // NaN needs a case of its own, as every ordering comparison with it is false and a plain range
    // check can let it through. It must come out as 0, while infinity is cut to 1.
    struct Case {
        float in, out;
    } cases[] = {{0.25f, 0.25f}, {-0.5f, 0.0f}, {1.004f, 1.0f}, {NAN, 0.0f}, {INFINITY, 1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        image.SetFillAmount(c.in);
        bar.SetValue(c.in);
        EXPECT_EQ(image.FillAmount(), c.out);
        EXPECT_EQ(bar.Value(), c.out);
    }
    // 250 steps of 0.004 in 32-bit floats reach a full ring.
    image.SetFillAmount(0.0f);
    int steps = 0;
    // The cap of 1000 ends the loop if the fill never reaches 1, so a failure shows as a wrong
    // count and not as a hang.
    while (image.FillAmount() < 1.0f && steps < 1000) {
        image.SetFillAmount(image.FillAmount() + 0.004f);
        ++steps;
    }
    EXPECT_EQ(steps, 250);
}

TEST(WidgetList, CollectsVisibleWidgetsInSceneOrder) {
    UiFixture f;
    Entity& panel = f.Widget("WinPanel", "Center", {0, 0}, {400, 300});
    panel.Add<Image>();
    f.Widget("NextLevelButton", "Bottom", {0, -10}, {120, 40}, &panel).Add<Button>();
    f.Widget("StarsLabel", "Top", {0, 10}, {200, 40}, &panel).Add<Label>();
    f.S().CreateEntity("NoRect").Add<Label>();  // world-space widgets are not listed
    f.Widget("Empty", "Center", {0, 0}, {1, 1});  // a rectangle without a face
    std::vector<UiWidget> widgets;
    f.ui.CollectWidgets(widgets);
    ASSERT_EQ(widgets.size(), 3u);
    EXPECT_EQ(widgets[0].entity->Name(), "WinPanel");
    EXPECT_NE(widgets[0].image, nullptr);
    EXPECT_EQ(widgets[1].entity->Name(), "NextLevelButton");
    EXPECT_NE(widgets[1].button, nullptr);
    EXPECT_EQ(widgets[2].entity->Name(), "StarsLabel");
    // Only the panel is switched off, yet its button and label must leave the list too. The same
    // vector is passed again, so its three old entries must be dropped.
    panel.SetActive(false);
    f.ui.CollectWidgets(widgets);
    EXPECT_TRUE(widgets.empty());
}
