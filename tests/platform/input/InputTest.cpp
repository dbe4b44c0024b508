/*
 * Sends made-up SDL events and pointer calls into the input and UI systems and checks what the
 * game would see: smoothed axes, presses on on-screen widgets, the pause panel and the button
 * focus. Keys, the stick and steering buttons reach the axes through a per-frame ramp, while the
 * on-screen steering wheel sets its axis directly. Keys, triggers, mouse and fingers arrive at
 * pedals as pointer presses, which are counted at once without a frame. Positions given to the UI
 * count from the bottom of a 1280 × 720 screen, and those in SDL mouse and finger events from the
 * top.
 */
#include "platform/core/Engine.h"
#include "platform/core/Events.h"
#include "platform/core/Scene.h"
#include "platform/core/internal/SceneManagerAccess.h"
#include "platform/input/Axes.h"
#include "platform/input/EscapeAction.h"
#include "platform/input/InputSystem.h"
#include "platform/input/InputTypes.h"
#include "platform/input/SteerButton.h"
#include "platform/input/SteeringWheel.h"
#include "platform/reflect/AssetRegistry.h"
#include "platform/reflect/SceneFileReader.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/render/Draw2D.h"
#include "platform/render/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTypes.h"
#include "tests/platform/input/InputFixture.h"

#include <SDL2/SDL.h>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <vector>

namespace
{

// 10 per second at 60 frames per second is about 0.167, so an axis needs six frames from 0 to 1
// and six to fall back.
constexpr float kStep = 10.0f * kFrame; // the smoothing's change per frame

// Stands in for the game's pause menu: scene text can call its two operations by name, and it
// counts the calls.
class PauseMenu : public gh::Component
{
public:
    static void describe(gh::TypeBuilder<PauseMenu>& t)
    {
        // These strings are what the scene text uses, as in "PauseMenu.Resume"; a renamed one must
        // change there as well.
        t.field("panel", &PauseMenu::panel)
            .operation("Pause", &PauseMenu::Pause)
            .operation("Resume", &PauseMenu::Resume);
    }
    void Pause()
    {
        // Counts the calls, not the changes, so a Pause on a panel already shown would still be
        // noticed.
        ++pauses;
        gh::setActive(panel, true);
    }
    void Resume()
    {
        ++resumes;
        gh::setActive(panel, false);
    }
    // Filled by the scene reader from the "#panel" reference.
    gh::Handle<gh::SceneObject> panel;
    int pauses = 0;
    int resumes = 0;
};

struct KeyCase
{
    const char* name;
    SDL_Keycode key;
    bool horizontalAxis;
    // 1 for right or up, -1 for left or down; it is multiplied into the expected values.
    float direction;
};

// Joins the shared engine set-up with a parameter, so each key gets a fresh engine of its own.
class KeysToAxes : public InputFixture, public ::testing::WithParamInterface<KeyCase>
{
};

TEST_P(KeysToAxes, RiseOverATenthOfASecondAndFallBack)
{
    const KeyCase& c = GetParam();
    auto read = [&] { return c.horizontalAxis ? horizontal() : vertical(); };
    send(keyEvent(c.key, true));
    frames(1);
    EXPECT_NEAR(read(), c.direction * kStep, 1e-5f);
    // Three frames in all since the press: 3 × 0.167 = 0.5.
    frames(2);
    EXPECT_NEAR(read(), c.direction * 3 * kStep, 1e-5f);
    frames(3);
    EXPECT_NEAR(read(), c.direction, 1e-5f) << "full after a tenth of a second";
    frames(3);
    EXPECT_NEAR(read(), c.direction, 1e-5f) << "and it stays there";
    send(keyEvent(c.key, false));
    frames(3);
    EXPECT_NEAR(read(), c.direction * 0.5f, 1e-5f);
    frames(3);
    // Compared exactly: the fall has to stop at zero, with no rounding remainder and no swing to
    // the other side.
    EXPECT_EQ(read(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Keys, KeysToAxes,
                         ::testing::Values(KeyCase{"right_arrow", SDLK_RIGHT, true, 1}, KeyCase{"d", SDLK_d, true, 1},
                                           KeyCase{"left_arrow", SDLK_LEFT, true, -1}, KeyCase{"a", SDLK_a, true, -1},
                                           KeyCase{"up_arrow", SDLK_UP, false, 1}, KeyCase{"w", SDLK_w, false, 1},
                                           KeyCase{"down_arrow", SDLK_DOWN, false, -1},
                                           KeyCase{"s", SDLK_s, false, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputFixture, TurningTheOtherWaySnapsThroughZero)
{
    send(keyEvent(SDLK_RIGHT, true));
    // Two frames more than the ramp needs.
    frames(8);
    ASSERT_FLOAT_EQ(horizontal(), 1.0f);
    // No frame runs between the release and the new press, so the next frame finds an axis at full
    // right with only Left held.
    send(keyEvent(SDLK_RIGHT, false));
    send(keyEvent(SDLK_LEFT, true));
    frames(1);
    // The ramp restarts from zero. Without the snap the value would still be 1 - 0.167 = 0.83 to
    // the right.
    EXPECT_NEAR(horizontal(), -kStep, 1e-5f);
}

TEST_F(InputFixture, OppositeKeysHeldTogetherCancel)
{
    send(keyEvent(SDLK_LEFT, true));
    // An arrow against a letter: the two key pairs feed the same axis, so they cancel across pairs
    // too.
    send(keyEvent(SDLK_d, true));
    frames(5);
    EXPECT_EQ(horizontal(), 0.0f);
}

TEST_F(InputFixture, TheGamepadStickSteersWithADeadZoneAndSmoothing)
{
    // 3000 of 32767 is about 0.09 of full travel. Ten frames would be enough for the ramp to show
    // any leak.
    send(stickEvent(SDL_CONTROLLER_AXIS_LEFTX, 3000)); // inside the dead zone
    frames(10);
    EXPECT_EQ(horizontal(), 0.0f);
    send(stickEvent(SDL_CONTROLLER_AXIS_LEFTX, 32767));
    frames(1);
    EXPECT_NEAR(horizontal(), kStep, 1e-5f);
    // Seven frames with the one above, one more than the ramp needs.
    frames(6);
    EXPECT_NEAR(horizontal(), 1.0f, 1e-5f);
    // The stick moves from full right to full up between two frames, so the next seven frames let
    // one axis fall while the other rises.
    send(stickEvent(SDL_CONTROLLER_AXIS_LEFTX, 0));
    // SDL's stick y grows downwards, so the negative end is up and gives a positive "Vertical".
    send(stickEvent(SDL_CONTROLLER_AXIS_LEFTY, -32767)); // pushed up
    frames(7);
    EXPECT_EQ(horizontal(), 0.0f);
    EXPECT_NEAR(vertical(), 1.0f, 1e-5f);
}

TEST_F(InputFixture, MouseXIsTheMovementOfThisFrameOnly)
{
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.xrel = 30;
    send(move);
    move.motion.xrel = 20;
    send(move);
    frames(1);
    // Both moves fall into one frame and add up: 30 + 20 = 50 pixels, and a tenth of that is 5.
    EXPECT_FLOAT_EQ(axes->get("Mouse X"), 5.0f);
    frames(1);
    // A frame without movement reads zero; the last value is not held.
    EXPECT_EQ(axes->get("Mouse X"), 0.0f);
}

TEST_F(InputFixture, TheSteeringWheelFeedsHorizontalAndSpringsBack)
{
    gh::SceneObject& object = widget("Wheel", {640, 360}, {200, 200});
    auto& wheel = object.addComponent<gh::SteeringWheel>();
    frames(1);

    ui->pointerDown(0, {640, 440}); // the top of the wheel
    // 57 right and 57 up of the centre is 45° from the top, and the next point is 90°.
    ui->pointerMove(0, {697, 417}); // a quarter turn in two drags, clockwise
    ui->pointerMove(0, {720, 360});
    EXPECT_NEAR(wheel.angle(), 90.0f, 0.01f);
    frames(2);
    // Full lock is 200°, so 90° reads 0.45. A smoothed axis would stand at 0.33 after two frames.
    EXPECT_NEAR(horizontal(), 90.0f / 200.0f, 1e-4f) << "no smoothing on the wheel: it is already analogue";
    frames(30);
    EXPECT_NEAR(horizontal(), 0.45f, 1e-4f) << "held, it stays turned";

    // Each drag adds another quarter turn to the 90° already there: 180, then 270 held at 200, and
    // it stays at 200 for the rest. The quarter steps also keep the direction of every move plain.
    ui->pointerMove(0, {640, 280}); // on to the bottom and past full lock the other way is clamped
    ui->pointerMove(0, {560, 360});
    ui->pointerMove(0, {640, 440});
    ui->pointerMove(0, {720, 360});
    EXPECT_FLOAT_EQ(wheel.angle(), 200.0f);

    ui->pointerUp(0, {720, 360});
    frames(1);
    // The wheel returns by 400 / 60 = 6.67° in one frame, so it stands at about 193.3°.
    EXPECT_NEAR(wheel.angle(), 200.0f - 400.0f * kFrame, 0.01f);
    frames(30); // 0.5 s at 400 °/s is back in the middle
    EXPECT_EQ(wheel.angle(), 0.0f);
    EXPECT_EQ(horizontal(), 0.0f);
}

// Drags on a 200 × 200 wheel centred at (640, 360), from the top of its rim.
struct WheelTurnCase
{
    const char* why;
    // Where pointer 0 goes after it has pressed the top of the wheel; the points lie 45° apart, so
    // a row's count times 45 is its angle.
    std::vector<glm::vec2> drags;
    float angle;       // degrees, clockwise
    // A unit vector, the sine and cosine of the angle: 45° gives (0.70711, 0.70711).
    glm::vec2 topMark; // where the top of the wheel's picture points afterwards
};

const WheelTurnCase kWheelTurns[] = {
    {"untouched, the picture stands upright", {}, 0.0f, {0, 1}},
    {"an eighth of a turn clockwise", {{697, 417}}, 45.0f, {0.70711f, 0.70711f}},
    {"a quarter turn clockwise puts the top at the right", {{697, 417}, {720, 360}}, 90.0f, {1, 0}},
    {"a quarter turn counter-clockwise puts it at the left", {{583, 417}, {560, 360}}, -90.0f, {-1, 0}},
    {"half a turn clockwise turns it upside down", {{697, 417}, {720, 360}, {697, 303}, {640, 280}}, 180.0f, {0, -1}},
};

TEST_F(InputFixture, TheWheelPictureTurnsWithTheSteering)
{
    // A single white pixel. What matters is the pointer, by which the drawn quad is picked out
    // below.
    auto picture = std::make_shared<gh::Texture>(1, 1, std::vector<std::uint8_t>{255, 255, 255, 255});
    for (const WheelTurnCase& row : kWheelTurns)
    {
        SCOPED_TRACE(row.why);
        gh::SceneObject& object = widget("Wheel", {640, 360}, {200, 200});
        auto& wheel = object.addComponent<gh::SteeringWheel>();
        wheel.wheelTexture = picture;
        ui->pointerDown(0, {640, 440});
        for (glm::vec2 at : row.drags)
            ui->pointerMove(0, at);
        EXPECT_NEAR(wheel.angle(), row.angle, 0.01f);

        gh::Draw2D overlay;
        // Layout comes before fill, so the quads are made from placed rectangles. The test draws
        // by hand here and needs no frame.
        ui->layout();
        ui->fill(overlay);
        const gh::Quad2D* drawn = nullptr;
        for (const gh::Quad2D& q : overlay.quads())
            if (q.texture == picture)
                drawn = &q;
        ASSERT_NE(drawn, nullptr) << "the wheel draws its picture";
        const auto corners = drawn->corners();
        // Corners 2 and 3 are the picture's top pair, so their midpoint less the wheel's centre
        // points where the top now faces. Its length is half of the 200-pixel height, which a turn
        // must not change.
        const glm::vec2 top = (corners[2] + corners[3]) * 0.5f - glm::vec2(640, 360);
        EXPECT_NEAR(glm::length(top), 100.0f, 0.01f) << "the picture keeps its size";
        EXPECT_NEAR(top.x / 100.0f, row.topMark.x, 1e-4f);
        EXPECT_NEAR(top.y / 100.0f, row.topMark.y, 1e-4f);

        // Lets pointer 0 go at the place where it last was, so the next row can press with it
        // again.
        ui->pointerUp(0, row.drags.empty() ? glm::vec2(640, 440) : row.drags.back());
        // The next row puts a new wheel in the same place, so this one has to be gone first.
        object.destroy();
        frames(1);
    }
}

TEST_F(InputFixture, TheWheelTakesOnlyItsFirstPointer)
{
    widget("Wheel", {640, 360}, {200, 200}).addComponent<gh::SteeringWheel>();
    auto& wheel = *engine.findObject("Wheel")->getComponent<gh::SteeringWheel>();
    ui->pointerDown(0, {640, 440});
    // Presses the left of the rim while pointer 0 holds the top.
    ui->pointerDown(1, {560, 360});
    ui->pointerMove(1, {640, 280}); // the second finger turns it the other way: ignored
    EXPECT_EQ(wheel.angle(), 0.0f);
    // One quarter turn, measured from pointer 0's own start. The second press did not shift that
    // start either.
    ui->pointerMove(0, {720, 360});
    EXPECT_NEAR(wheel.angle(), 90.0f, 0.01f);
}

TEST_F(InputFixture, SteeringButtonsFeedHorizontalLikeKeys)
{
    // The two buttons differ only in the sign of their direction.
    widget("Left", {100, 100}, {120, 120}).addComponent<gh::SteerButton>().direction = -1.0f;
    widget("Right", {300, 100}, {120, 120}).addComponent<gh::SteerButton>().direction = 1.0f;
    // Pointer numbers 3 and 4 are arbitrary but distinct, like two fingers on the screen.
    ui->pointerDown(3, {100, 100});
    frames(3);
    EXPECT_NEAR(horizontal(), -3 * kStep, 1e-5f);
    frames(5);
    EXPECT_NEAR(horizontal(), -1.0f, 1e-5f);
    ui->pointerDown(4, {300, 100}); // both held: they cancel
    frames(10);
    EXPECT_EQ(horizontal(), 0.0f);
    // Lifting the left finger leaves the right button alone in charge, so the axis climbs to the
    // other side.
    ui->pointerUp(3, {100, 100});
    frames(10);
    EXPECT_NEAR(horizontal(), 1.0f, 1e-5f);
    ui->pointerUp(4, {300, 100});
    frames(10);
    EXPECT_EQ(horizontal(), 0.0f);
}

TEST_F(InputFixture, KeysPressTheOnScreenPedalsThroughThePointerPath)
{
    auto& forward = widget("Forward", {1100, 100}, {150, 150}).addComponent<PedalLog>();
    auto& backward = widget("Backward", {900, 100}, {150, 150}).addComponent<PedalLog>();

    send(keyEvent(SDLK_UP, true));
    send(keyEvent(SDLK_w, true)); // a second accelerator key: still one press
    SDL_Event repeat = keyEvent(SDLK_UP, true);
    // The operating system repeats a held key, and SDL marks those events. They must not count as
    // new presses.
    repeat.key.repeat = 1;
    send(repeat);
    EXPECT_EQ(forward.downs, 1);
    send(keyEvent(SDLK_UP, false));
    EXPECT_EQ(forward.ups, 0) << "W still holds it";
    send(keyEvent(SDLK_w, false));
    // The pedal comes up with the last of the two keys, not the first.
    EXPECT_EQ(forward.ups, 1);

    send(keyEvent(SDLK_s, true));
    send(keyEvent(SDLK_s, false));
    EXPECT_EQ(backward.downs, 1);
    EXPECT_EQ(backward.ups, 1);

    // The gamepad's trigger presses past half travel.
    send(stickEvent(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 10000));
    EXPECT_EQ(forward.downs, 1);
    // 30000 of 32767 is 0.92 of the trigger's travel and presses, while the 10000 before it was
    // only 0.31.
    send(stickEvent(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30000));
    EXPECT_EQ(forward.downs, 2);
    send(stickEvent(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0));
    EXPECT_EQ(forward.ups, 2);
}

TEST_F(InputFixture, MouseButtonsAndFingersArePointers)
{
    // 620 from the bottom is row 100 from the top on a 720-high screen, which is where both events
    // below land.
    auto& pedal = widget("Forward", {100, 620}, {100, 100}).addComponent<PedalLog>();
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    click.button.x = 100;
    click.button.y = 100; // SDL counts rows from the top
    send(click);
    click.type = SDL_MOUSEBUTTONUP;
    send(click);
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    // SDL's finger ids can be any number; the UI sees small pointer numbers instead, given out
    // below as 0.
    finger.tfinger.fingerId = 77;
    // Finger positions are fractions of the screen, not pixels.
    finger.tfinger.x = 100.0f / 1280.0f;
    finger.tfinger.y = 100.0f / 720.0f;
    send(finger);
    EXPECT_TRUE(ui->pointerHeld(0)) << "the first finger is pointer 0";
    finger.type = SDL_FINGERUP;
    send(finger);
    // One press from the mouse and one from the finger.
    EXPECT_EQ(pedal.downs, 2);
    EXPECT_EQ(pedal.ups, 2);
}

// Takes a pixel counted from the bottom, like the widgets, and turns it into SDL's fractions from
// the top: (100, 100) becomes about (0.078, 0.861).
SDL_Event fingerEvent(Uint32 type, SDL_TouchID device, SDL_FingerID finger, glm::vec2 pixel)
{
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = finger;
    e.tfinger.x = pixel.x / 1280.0f;
    e.tfinger.y = 1.0f - pixel.y / 720.0f;
    return e;
}

// Unlike fingerEvent, x and y are passed on as SDL gives them, with rows from the top. The which
// field tells a real mouse from one SDL made up from a touch.
SDL_Event clickEvent(Uint32 type, Uint32 which, int x, int y)
{
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// Finger ids count from 0 on every touch device: the same id on two devices is two fingers.
TEST_F(InputFixture, FingersOfTwoTouchDevicesAreSeparatePointers)
{
    auto& gas = widget("Forward", {100, 100}, {100, 100}).addComponent<PedalLog>();
    auto& brake = widget("Backward", {400, 100}, {100, 100}).addComponent<PedalLog>();
    send(fingerEvent(SDL_FINGERDOWN, 1, 0, {100, 100}));
    // The same finger id 0 on another device, so the pair of device and finger has to be the key.
    send(fingerEvent(SDL_FINGERDOWN, 2, 0, {400, 100}));
    EXPECT_TRUE(ui->pointerHeld(0));
    EXPECT_TRUE(ui->pointerHeld(1));
    send(fingerEvent(SDL_FINGERUP, 2, 0, {400, 100}));
    EXPECT_TRUE(ui->pointerHeld(0)) << "lifting the other device's finger 0 leaves the gas held";
    EXPECT_FALSE(ui->pointerHeld(1));
    EXPECT_EQ(gas.ups, 0);
    EXPECT_EQ(brake.downs, 1);
    EXPECT_EQ(brake.ups, 1);
}

// SDL copies each pointer kind into the other (touches from the mouse on phones by default, mouse events
// from touches): one press must press once, whichever copies arrive.
TEST_F(InputFixture, PointerEventsSdlMadeUpFromTheOtherKindAreIgnored)
{
    auto& pedal = widget("Forward", {100, 620}, {100, 100}).addComponent<PedalLog>();
    const glm::vec2 at{100, 620};
    send(clickEvent(SDL_MOUSEBUTTONDOWN, 0, 100, 100));
    // SDL_MOUSE_TOUCHID marks a touch that SDL made from the mouse. It comes while the real button
    // is down, so counting it would press the pedal twice.
    send(fingerEvent(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 0, at));
    send(fingerEvent(SDL_FINGERUP, SDL_MOUSE_TOUCHID, 0, at));
    send(clickEvent(SDL_MOUSEBUTTONUP, 0, 100, 100));
    EXPECT_EQ(pedal.downs, 1);
    send(fingerEvent(SDL_FINGERDOWN, 3, 0, at));
    // The other direction: SDL_TOUCH_MOUSEID marks a click made from the touch that is still down.
    send(clickEvent(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, 100, 100));
    send(clickEvent(SDL_MOUSEBUTTONUP, SDL_TOUCH_MOUSEID, 100, 100));
    send(fingerEvent(SDL_FINGERUP, 3, 0, at));
    EXPECT_EQ(pedal.downs, 2);
    EXPECT_EQ(pedal.ups, 2);
}

// On a high-DPI screen SDL reports the mouse in window points, half the drawable's pixels here.
TEST_F(InputFixture, MousePointsBecomePixelsOnAHighDpiScreen)
{
    auto& pedal = widget("Forward", {1000, 500}, {40, 40}).addComponent<PedalLog>();
    // The window is 640 × 360 points and the drawable 1280 × 720 pixels, so each point counts
    // double. Taken as pixels, (500, 110) would lie far from the small pedal.
    input->setWindowSize({640, 360});
    send(clickEvent(SDL_MOUSEBUTTONDOWN, 0, 500, 110)); // pixel (1000, 720 - 220)
    EXPECT_EQ(pedal.downs, 1);
}

// The panel's own action answers while the panel is shown and the scene's general one otherwise, so Esc,
// Start and Back open the pause panel and close it again.
TEST_F(InputFixture, EscapeTogglesThePausePanel)
{
    // The types are registered before the scene is built, since the scene text refers to them by
    // name.
    gh::registerUiTypes(*types);
    gh::registerInputTypes(*types);
    types->add<PauseMenu>("PauseMenu");
    gh::AssetRegistry assets(".");
    gh::SceneFileReader reader(*types, assets);
    // Answers only while the panel is shown, through its whenShown entry.
    const gh::Json close = {{"type", "EscapeAction"},
                            {"whenShown", "#panel"},
                            {"onEscape", {{"target", "#manager"}, {"call", "PauseMenu.Resume"}}}};
    // Has no whenShown, so it is the one that answers while the panel is hidden.
    const gh::Json open = {{"type", "EscapeAction"},
                           {"onEscape", {{"target", "#manager"}, {"call", "PauseMenu.Pause"}}}};
    // The panel starts inactive, so the first press has to find the general action. Both actions
    // sit on the manager, which stays active throughout.
    const gh::Json scene = {{"scene", "Level"},
                            {"objects",
                             {{{"id", "manager"},
                               {"name", "Manager"},
                               {"components", {{{"type", "PauseMenu"}, {"panel", "#panel"}}, close, open}}},
                              {{"id", "panel"}, {"name", "Panel"}, {"active", false}}}}};
    gh::SceneManagerAccess::activate(engine.scenes(), reader.buildFromJson(engine, scene, "Level.json"));
    auto* menu = engine.findComponent<PauseMenu>();
    SDL_Event start{};
    start.type = SDL_CONTROLLERBUTTONDOWN;
    start.cbutton.button = SDL_CONTROLLER_BUTTON_START;
    SDL_Event back = start;
    back.cbutton.button = SDL_CONTROLLER_BUTTON_BACK;
    // The counts are running totals after each press, so a press that fired both actions would
    // show in its own row.
    struct Press
    {
        SDL_Event event;
        int pauses;
        int resumes;
    };
    const Press presses[] = {
        {keyEvent(SDLK_ESCAPE, true), 1, 0},  // opens the panel
        {keyEvent(SDLK_ESCAPE, true), 1, 1},  // a second Esc closes it
        {start, 2, 1},                        // a gamepad's Start opens it
        {back, 2, 2},                         // and its Back closes it
        {keyEvent(SDLK_AC_BACK, true), 3, 2}, // a phone's back button opens it
    };
    for (size_t i = 0; i < std::size(presses); ++i)
    {
        // No key-up and no frame between the presses: each key-down acts at once, on the panel
        // state the last one left.
        send(presses[i].event);
        SCOPED_TRACE(i);
        EXPECT_EQ(menu->pauses, presses[i].pauses);
        EXPECT_EQ(menu->resumes, presses[i].resumes);
    }
}

// Arrows (or a d-pad) move a focus between the buttons a tap could reach, Enter (or A) clicks it; a driven
// truck keeps the arrows for steering.
TEST_F(InputFixture, ArrowsMoveAFocusBetweenReachableButtonsAndEnterClicksIt)
{
    std::map<std::string, int> clicks;
    // The listener keeps its own copy of the name, as it outlives this call, and a reference to
    // the shared counters.
    const auto button = [&](const std::string& name, glm::vec2 centre) -> gh::Button&
    {
        auto& b = widget(name, centre, {120, 60}).addComponent<gh::Button>();
        b.addListener([&clicks, name] { ++clicks[name]; });
        return b;
    };
    // Play, Garage and Settings form a column at x = 200, and Rate stands to the right of Garage.
    button("Play", {200, 600});
    button("Garage", {200, 500});
    button("Settings", {200, 400}).interactable = false;
    button("Rate", {600, 500});
    auto& covered = button("Covered", {600, 300});
    // Spans x 450 to 750 and y 200 to 400, so it hides Covered but leaves Rate and the left column
    // free.
    gh::SceneObject& panel = widget("Panel", {600, 300}, {300, 200}); // an image over the button
    frames(1);
    // A full press and release, so that every call is a new key-down.
    const auto key = [&](SDL_Keycode k) { send(keyEvent(k, true)), send(keyEvent(k, false)); };
    const auto focused = [&] { return ui->navigator().focus() ? ui->navigator().focus()->name() : "none"; };
    SDL_Event padDown{};
    padDown.type = SDL_CONTROLLERBUTTONDOWN;
    padDown.cbutton.button = SDL_CONTROLLER_BUTTON_DPAD_DOWN;

    struct Step
    {
        std::function<void()> act;
        const char* focus;
    };
    // The rows build on each other: each starts from the focus the last one left. Hiding the panel
    // makes Covered reachable from Rate, and Left from there goes to Garage because Settings is
    // not interactable.
    const Step steps[] = {
        {[&] { key(SDLK_DOWN); }, "Play"},   // no focus yet: the top-left button
        {[&] { key(SDLK_UP); }, "Play"},   // nothing above
        {[&] { send(padDown); }, "Garage"}, // the d-pad as the arrows
        {[&] { key(SDLK_DOWN); }, "Garage"}, // Settings does not take the focus, Covered is under the panel
        {[&] { key(SDLK_RIGHT); }, "Rate"},  {[&] { panel.setActive(false), frames(1), key(SDLK_DOWN); }, "Covered"},
        {[&] { key(SDLK_LEFT); }, "Garage"},
    };
    for (size_t i = 0; i < std::size(steps); ++i)
    {
        steps[i].act();
        EXPECT_EQ(focused(), steps[i].focus) << "step " << i;
    }
    // One click from Enter and one from the pad's A make the two expected below.
    key(SDLK_RETURN);
    SDL_Event a{};
    a.type = SDL_CONTROLLERBUTTONDOWN;
    a.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    send(a);
    EXPECT_EQ(clicks["Garage"], 2);
    // An entry appears only when a button is clicked, so a size of 1 shows that Garage alone was.
    EXPECT_EQ(clicks.size(), 1u);
    (void)covered;

    // A click or touch of the player's own drops the frame.
    send(clickEvent(SDL_MOUSEBUTTONDOWN, 0, 10, 10));
    EXPECT_EQ(focused(), "none");
    send(clickEvent(SDL_MOUSEBUTTONUP, 0, 10, 10));

    // With the on-screen gas pedal shown and time running, the arrows are the truck's.
    widget("Forward", {1100, 100}, {150, 150});
    frames(1);
    key(SDLK_DOWN);
    // The widget's name is enough to mark a driven level; this one has no pedal component at all.
    EXPECT_EQ(focused(), "none");
    // With time stopped the same key moves the focus again, even though the pedal is still on the
    // canvas.
    engine.time().setTimeScale(0.0f); // a paused level: the pause panel's buttons take the arrows
    key(SDLK_DOWN);
    EXPECT_NE(focused(), "none");
    engine.time().setTimeScale(1.0f);
}

} // namespace
