/*
 * Checks which object receives a press, a drag and a release, and what those events carry.
 * Recording widgets are laid on canvases, window pixels are fed to the UI, and the fixture's
 * shared journal then shows who was told what, in order of arrival. The pointer's id ties the
 * steps together: whatever takes the press keeps the drags and the release, even outside its
 * rectangle. Buttons, scripted fingers and the colour picker are driven along the same path, and
 * their own state is checked.
 */
#include "UiFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ColorPicker.h"
#include "platform/ui/FingerActions.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace
{

// Gives each test a canvas to build on. `target` uses zero for both anchor and pivot, so at scale
// 1 position and size read directly as pixels: (100, 100) with 200 × 200 covers 100 to 300 each
// way.
struct PointerFixture : UiFixture
{
    gh::SceneObject* root = nullptr;
    PointerFixture() { root = &canvas(); }

    // A hit-able widget that records its pointer events.
    gh::SceneObject& target(gh::SceneObject& parent, const std::string& name, glm::vec2 position, glm::vec2 size)
    {
        gh::SceneObject& o = widget(parent, name, {0, 0}, position, size, {0, 0});
        o.addComponent<gh::Image>();
        o.addComponent<PointerLog>(journal);
        return o;
    }
};

// The point (250, 250) lies in both squares and goes to the later one, while (150, 150) lies only
// in the first. The decal covers 200 to 250, so (210, 210) hits it first; having no handler of its
// own, it passes the press to "above".
TEST_F(PointerFixture, TheTopmostWidgetTakesThePointer)
{
    target(*root, "below", {100, 100}, {200, 200});
    target(*root, "above", {200, 200}, {200, 200}); // a later sibling draws on top
    // A label over both lets the pointer through; a plain image over "above" bubbles to its parent.
    widget(*root, "caption", {0, 0}, {100, 100}, {400, 400}, {0, 0}).addComponent<gh::Label>().text = "x";
    gh::SceneObject& decal = widget(*root->findChild("above"), "decal", {0, 0}, {0, 0}, {50, 50}, {0, 0});
    decal.addComponent<gh::Image>();

    ui->pointerDown(0, {250, 250});
    ui->pointerUp(0, {250, 250});
    ui->pointerDown(0, {150, 150});
    ui->pointerUp(0, {150, 150});
    ui->pointerDown(0, {210, 210}); // on the decal
    ui->pointerUp(0, {210, 210});
    EXPECT_EQ(journal,
              (std::vector<std::string>{"above:down", "above:up", "below:down", "below:up", "above:down", "above:up"}));
}

// Four clicks at one point, each after a change to the upper panel. Every setting is put back
// before the next is tried, so each click that falls through to "game" has a single cause: clear
// alpha, no blocking, or a hidden rectangle.
TEST_F(PointerFixture, AHigherCanvasWinsAndAClearOrNonBlockingGroupLetsThePointerThrough)
{
    target(*root, "game", {0, 0}, {400, 400});
    gh::SceneObject& overlayCanvas = canvas(5);
    gh::SceneObject& panel = target(overlayCanvas, "panel", {0, 0}, {400, 400});
    auto& group = panel.addComponent<gh::CanvasGroup>();

    ui->pointerDown(0, {10, 10});
    ui->pointerUp(0, {10, 10});
    group.alpha = 0.0f;
    ui->pointerDown(0, {10, 10});
    ui->pointerUp(0, {10, 10});
    group.alpha = 1.0f;
    group.blocksRaycasts = false;
    ui->pointerDown(0, {10, 10});
    ui->pointerUp(0, {10, 10});
    group.blocksRaycasts = true;
    panel.getComponent<gh::RectTransform>()->visible = false;
    ui->pointerDown(0, {10, 10});
    ui->pointerUp(0, {10, 10});
    EXPECT_EQ(journal, (std::vector<std::string>{"panel:down", "panel:up", "game:down", "game:up", "game:down",
                                                 "game:up", "game:down", "game:up"}));
}

// The steps of the two pointers are interleaved on purpose: lifting pointer 1 must leave pointer 0
// held on its own target. The wheel ends at x 300, so the move to 400 is outside it and still
// arrives as its drag.
TEST_F(PointerFixture, TwoPointersAtOnceKeepTheirOwnTargets)
{
    gh::SceneObject& pedal = target(*root, "pedal", {1000, 50}, {150, 150});
    gh::SceneObject& wheel = target(*root, "wheel", {50, 50}, {250, 250});

    ui->pointerDown(0, {1050, 100}); // a thumb on the pedal
    ui->pointerDown(1, {150, 150});  // the other thumb steers
    ui->pointerMove(1, {400, 150});  // dragged off the wheel: the wheel keeps the pointer
    ui->pointerMove(0, {1050, 100}); // not moved: no drag
    ui->pointerUp(1, {400, 150});
    EXPECT_TRUE(ui->pointerHeld(0));
    EXPECT_EQ(ui->pointerTarget(0), &pedal);
    ui->pointerUp(0, {1050, 100});

    EXPECT_EQ(journal, (std::vector<std::string>{"pedal:down", "wheel:down", "wheel:drag", "wheel:up", "pedal:up"}));
    EXPECT_EQ(wheel.getComponent<PointerLog>()->last.pointerId, 1);
    EXPECT_EQ(wheel.getComponent<PointerLog>()->last.delta, glm::vec2(0, 0)) << "the up came where the drag ended";
}

// At 2560 × 1440 one unit is two pixels, so the box covers pixels 200 to 600. The move to (440,
// 400) is reported as (220, 200), and its 40 pixels as a delta of 20.
TEST_F(PointerFixture, EventsCarryCanvasUnits)
{
    ui->setScreenSize({2560, 1440});
    gh::SceneObject& box = target(*root, "box", {100, 100}, {200, 200});
    ui->pointerDown(0, {400, 400});
    ui->pointerMove(0, {440, 400});
    const auto& last = box.getComponent<PointerLog>()->last;
    EXPECT_EQ(last.position, glm::vec2(220, 200));
    EXPECT_EQ(last.delta, glm::vec2(20, 0));
}

TEST_F(PointerFixture, AButtonClicksOnlyWhenReleasedOverItself)
{
    gh::SceneObject& object = widget(*root, "ok", {0, 0}, {0, 0}, {100, 100}, {0, 0});
    object.addComponent<gh::Image>();
    auto& button = object.addComponent<gh::Button>();
    int clicks = 0;
    button.addListener([&] { ++clicks; });

    ui->pointerDown(0, {50, 50});
    EXPECT_TRUE(button.pressed());
    ui->pointerUp(0, {50, 50});
    ui->pointerDown(0, {50, 50});
    ui->pointerUp(0, {500, 500}); // slid off before letting go
    // Only the first press counts. The second was released at (500, 500), outside the button,
    // which gives no click but still ends the pressed state.
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button.pressed());

    button.interactable = false;
    ui->pointerDown(0, {50, 50});
    ui->pointerUp(0, {50, 50});
    EXPECT_EQ(clicks, 1);
}

// The picker is the fallback for presses that no widget takes. What it returns is then treated
// like a widget and gets the drag and the release too, though it has no rectangle on a canvas.
TEST_F(PointerFixture, APressThatMissesTheWidgetsGoesToThePickedSceneObject)
{
    target(*root, "hud", {0, 0}, {100, 100});
    gh::SceneObject& rock = engine.activeScene().createObject("rock");
    rock.addComponent<PointerLog>(journal);
    // Lies outside the window, so it cannot be mistaken for a pixel that was asked about.
    glm::vec2 asked{-1.0f};
    ui->setPicker(
        [&](glm::vec2 pixel) -> gh::SceneObject*
        {
            asked = pixel;
            return &rock;
        });

    ui->pointerDown(0, {50, 50}); // the HUD is hit first
    ui->pointerUp(0, {50, 50});
    ui->pointerDown(0, {600, 300});
    ui->pointerMove(0, {610, 300});
    ui->pointerUp(0, {610, 300});
    // Still the place of the press and not (610, 300): moving a held pointer does not ask the
    // picker again.
    EXPECT_EQ(asked, glm::vec2(600, 300));
    EXPECT_EQ(journal, (std::vector<std::string>{"hud:down", "hud:up", "rock:down", "rock:drag", "rock:up"}));
}

// The pedal stays held while the other object is tapped, so the two fingers must not share a
// pointer. The tap shows in the click count only, because that object has no recorder.
TEST_F(PointerFixture, ScriptFingersPressReleaseAndTapLikeAPointer)
{
    gh::SceneObject& pedal = target(*root, "Forward", {1000, 50}, {150, 150});
    gh::SceneObject& object = widget(*root, "ok", {0, 0}, {0, 0}, {100, 100}, {0, 0});
    object.addComponent<gh::Image>();
    int clicks = 0;
    object.addComponent<gh::Button>().addListener([&] { ++clicks; });

    EXPECT_TRUE(gh::press(pedal));
    EXPECT_TRUE(gh::tap(object));
    EXPECT_TRUE(gh::release(pedal));
    EXPECT_FALSE(gh::release(pedal)) << "nothing holds it any more";
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(journal, (std::vector<std::string>{"Forward:down", "Forward:up"}));

    pedal.setActive(false);
    EXPECT_FALSE(gh::press(pedal));
    // Switched on again so that the next refusal can come only from the disabled canvas.
    pedal.setActive(true);
    root->getComponent<gh::Canvas>()->setEnabled(false);
    EXPECT_FALSE(gh::press(pedal)) << "its canvas is off";
}

TEST_F(PointerFixture, AnInactiveOrCoveredWidgetDoesNotGetThePointer)
{
    gh::SceneObject& pedal = target(*root, "Forward", {0, 0}, {200, 200});
    gh::SceneObject& pause = target(*root, "Pause", {0, 0}, {1280, 720});
    // Succeeds although "Pause", the later sibling covering the whole window, takes the events:
    // the result tells that the press landed on something, not that the pedal got it.
    EXPECT_TRUE(gh::press(pedal));
    EXPECT_TRUE(gh::release(pedal));
    pause.setActive(false);
    EXPECT_TRUE(gh::tap(pedal));
    EXPECT_EQ(journal, (std::vector<std::string>{"Pause:down", "Pause:up", "Forward:down", "Forward:up"}));
}

// Hue is a fraction of a full turn, so 0 and 1 are both red, 1/3 is green and 2/3 is blue.
struct ColorCase
{
    float h, s, v, a;
    glm::vec4 rgba;
};

class ColorPickerColours : public UiFixture, public ::testing::WithParamInterface<ColorCase>
{
};

// The way back compares colours and not the four values, since these are not unique: white has no
// particular hue, and black has neither hue nor saturation.
TEST_P(ColorPickerColours, YieldsTheColourOfItsValues)
{
    auto& picker = engine.activeScene().createObject("picker").addComponent<gh::ColorPicker>();
    const ColorCase& c = GetParam();
    picker.hue = c.h;
    picker.saturation = c.s;
    picker.value = c.v;
    picker.alpha = c.a;
    const glm::vec4 got = picker.color();
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(got[i], c.rgba[i], 1e-5f) << "component " << i;
    // Setting that colour back gives the same colour.
    picker.setColor(got);
    const glm::vec4 again = picker.color();
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(again[i], c.rgba[i], 1e-5f) << "component " << i;
}

// Hue 1/6 is yellow, (1, 1, 0) at full saturation; saturation 0.5 lifts the missing blue halfway,
// to (1, 1, 0.5).
INSTANTIATE_TEST_SUITE_P(Hsv, ColorPickerColours,
                         ::testing::Values(ColorCase{0, 0, 1, 1, {1, 1, 1, 1}}, ColorCase{0, 1, 1, 1, {1, 0, 0, 1}},
                                           ColorCase{1.0f / 3, 1, 1, 1, {0, 1, 0, 1}},
                                           ColorCase{2.0f / 3, 1, 0.5f, 1, {0, 0, 0.5f, 1}},
                                           ColorCase{1.0f / 6, 0.5f, 1, 0.25f, {1, 1, 0.5f, 0.25f}},
                                           ColorCase{1.0f, 1, 1, 1, {1, 0, 0, 1}},
                                           ColorCase{0.5f, 1, 0, 0, {0, 0, 0, 0}}),
                         [](const auto& info)
                         {
                             // "h100_s100_v50_a100" for h 1, s 1, v 0.5, a 1.
                             const auto pc = [](float v) { return std::to_string(static_cast<int>(v * 100 + 0.5f)); };
                             // Adding 0.5 before the cast rounds to the nearest percent, so 2/3
                             // gives 67 and not 66. The joined name has to differ between cases,
                             // as the test framework refuses duplicates.
                             const ColorCase& c = info.param;
                             return "h" + pc(c.h) + "_s" + pc(c.s) + "_v" + pc(c.v) + "_a" + pc(c.a);
                         });

// In a 100 × 100 picker the square is 72 wide, so x 36 is saturation 0.5 and y 25 is value 0.25.
// The part is chosen at the press: x 90 is past the square, yet the drag goes on setting
// saturation and value, each held at 1. The other bars therefore need a release and a new press,
// where height alone counts: y 75 gives hue 0.75 and y 10 gives alpha 0.1.
TEST_F(PointerFixture, DraggingOnTheColourPickerSetsItsValues)
{
    gh::SceneObject& object = widget(*root, "picker", {0, 0}, {0, 0}, {100, 100}, {0, 0});
    auto& picker = object.addComponent<gh::ColorPicker>();
    // The saturation/value square takes the left 72 %; hue and alpha bars follow.
    ui->pointerDown(0, {36, 25});
    EXPECT_NEAR(picker.saturation, 0.5f, 1e-4f);
    EXPECT_NEAR(picker.value, 0.25f, 1e-4f);
    ui->pointerMove(0, {90, 100}); // still the square's drag, clamped at its edge
    EXPECT_NEAR(picker.saturation, 1.0f, 1e-4f);
    EXPECT_NEAR(picker.value, 1.0f, 1e-4f);
    ui->pointerUp(0, {90, 100});
    ui->pointerDown(0, {82, 75});
    EXPECT_NEAR(picker.hue, 0.75f, 1e-4f);
    ui->pointerUp(0, {82, 75});
    ui->pointerDown(0, {95, 10});
    EXPECT_NEAR(picker.alpha, 0.1f, 1e-4f);
    ui->pointerUp(0, {95, 10});
    EXPECT_FALSE(draw().empty());
}

} // namespace
