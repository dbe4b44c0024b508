/*
 * Checks that JSON settings text decides which keys, pad buttons and joystick axes drive the
 * game's controls. The tests load text into the input system's bindings, then look the result up
 * there or feed hand-built SDL events to handleEvent and watch what comes out. Digital controls
 * show up as press and release counts on two on-screen pedals, steering as the "Horizontal" axis
 * after a frame has run. Bad text is expected to give a message and leave the earlier bindings in
 * force. The last two tests also start SDL's joystick or controller subsystems, so they shut them
 * down again at the end.
 */
#include "platform/input/InputBindings.h"
#include "tests/platform/input/InputFixture.h"

#include <SDL2/SDL.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace
{

// The on-screen pedals the gas and brake controls press.
struct BindingsFixture : InputFixture
{
    // These initialisers run after the InputFixture constructor, so the canvas that widget()
    // parents to already exists.
    PedalLog* gas = &widget("Forward", {1100, 100}, {150, 150}).addComponent<PedalLog>();
    PedalLog* brake = &widget("Backward", {900, 100}, {150, 150}).addComponent<PedalLog>();

    // Returns void because ASSERT_TRUE needs it. A failed assertion leaves only this helper: the
    // test is marked failed but carries on with the bindings it had.
    void rebind(const std::string& text)
    {
        std::string error;
        ASSERT_TRUE(input->bindings.loadText(text, "input.json", error)) << error;
    }
};

TEST_F(BindingsFixture, ASettingsFileReplacesTheSectionsItNames)
{
    rebind(R"({"keys": {"Space": "gas", "Left Shift": "brake", "Q": "steer-left"}})");
    // Up was gas before the text was loaded. Had the new keys been merged into the old ones, this
    // press would reach the pedal.
    input->handleEvent(keyEvent(SDLK_UP, true));
    EXPECT_EQ(gas->downs, 0) << "the keys section was replaced whole: Up is no longer the gas";
    input->handleEvent(keyEvent(SDLK_SPACE, true));
    input->handleEvent(keyEvent(SDLK_LSHIFT, true));
    EXPECT_EQ(gas->downs, 1);
    EXPECT_EQ(brake->downs, 1);
    input->handleEvent(keyEvent(SDLK_q, true));
    // Steering from a key grows by a sixth per frame, so six frames reach full lock and ten leave
    // a margin.
    for (int i = 0; i < 10; ++i)
        engine.runFrame(kFrame);
    EXPECT_FLOAT_EQ(axes->get("Horizontal"), -1.0f);

    // The text has no padButtons section, so the pad keeps the bindings it had and A is still gas.
    SDL_Event start{};
    start.type = SDL_CONTROLLERBUTTONDOWN;
    start.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    input->handleEvent(start);
    EXPECT_EQ(gas->downs, 1) << "the pad's A still holds the gas (already held by Space): no second press";
    // Two inputs hold one control here. The pedal gets its release only when the last of them lets
    // go.
    input->handleEvent(keyEvent(SDLK_SPACE, false));
    EXPECT_EQ(gas->ups, 0) << "A still holds it";
}

TEST_F(BindingsFixture, ABadFileIsNamedToItsEntryAndChangesNothing)
{
    struct Case
    {
        const char* text;
        const char* error;
    };
    // Each row breaks one rule: an unknown name, a control of the wrong kind, a wrong value type,
    // a number out of range, equal end points, a missing control, or the wrong JSON shape. The
    // last row puts a valid keys section beside a bad padAxes one, to show that the good half is
    // dropped too.
    const Case cases[] = {
        {R"({"keys": {"Upp": "gas"}})", "input.json: keys: 'Upp' is no key name"},
        {R"({"keys": {"Up": "fly"}})", "input.json: keys: 'Up': '\"fly\"' is no control"},
        {R"({"keys": {"Up": "wheel"}})", "input.json: keys: 'Up': 'wheel' is an axis control"},
        {R"({"padButtons": {"z": "gas"}})", "input.json: padButtons: 'z' is no gamepad button"},
        {R"({"padAxes": {"leftx": {"control": "steer", "invert": 1}}})", "'invert' is true or false"},
        {R"({"joystickAxes": {"-1": "wheel"}})", "input.json: joystickAxes: '-1' is no joystick axis"},
        {R"({"joystickAxes": {"2": {"control": "gas", "released": 1, "pressed": 1}}})",
         "'released' and 'pressed' are the same value"},
        {R"({"joystickAxes": {"2": {"control": "gas", "pressed": 7}}})", "'pressed' is a number in -1 … 1"},
        {R"({"joystickAxes": {"2": {"pressed": -1}}})", "an axis needs its 'control'"},
        {R"({"mouse": {}})", "input.json: mouse: unknown section"},
        {R"([1, 2])", "input.json: not a JSON object"},
        {R"({"keys": {"Space": "gas"}, "padAxes": {"nope": "steer"}})", "padAxes: 'nope' is no gamepad axis"},
    };
    for (const Case& c : cases)
    {
        std::string error;
        EXPECT_FALSE(input->bindings.loadText(c.text, "input.json", error)) << c.text;
        // Only a part of the message has to match, so some rows leave out the file and section
        // prefix.
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        // One bindings object serves all rows, so a row that leaked a change would show here and
        // in the rows after it.
        EXPECT_EQ(input->bindings.key(SDLK_UP), gh::InputControl::Gas) << c.text;
        EXPECT_FALSE(input->bindings.key(SDLK_SPACE).has_value()) << "a half-read file changes nothing";
    }
}

TEST_F(BindingsFixture, EveryControlOfTheTableIsBoundByItsName)
{
    for (const gh::InputControlInfo& c : gh::inputControls())
    {
        const std::string name = c.name;
        const bool analog = c.analog != gh::InputControlInfo::Analog::None;
        std::string error;
        // The pieces join into whole JSON: for the name gas the text is {"keys": {"Q": "gas"}}. An
        // analog name in the same place must be refused.
        const bool keyBound = input->bindings.loadText(R"({"keys": {"Q": ")" + name + R"("}})", "input.json", error);
        EXPECT_EQ(keyBound, !analog) << name << ": only digital controls go on keys; " << error;
        if (!analog)
        {
            EXPECT_EQ(input->bindings.key(SDLK_q), c.control) << name;
        }
        // A joystick axis takes both kinds of control, so no case is split off here.
        rebind(R"({"joystickAxes": {"3": ")" + name + R"("}})");
        const gh::AxisBinding* axis = input->bindings.find({gh::InputDevice::JoystickAxis, 3});
        // Fatal, because the pointer is dereferenced on the next line.
        ASSERT_NE(axis, nullptr) << name;
        EXPECT_EQ(axis->control, c.control) << name;
        // Compares addresses: controlInfo must hand back the table's own entry, not an equal copy.
        EXPECT_EQ(&gh::controlInfo(c.control), &c) << name;
    }
}

TEST_F(BindingsFixture, ErrorsListTheNamesTheTablesKnow)
{
    // Whole messages, compared exactly below. They spell out the lists of controls and sections,
    // so adding or reordering a name in those tables means changing these texts.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"keys": {"Up": "fly"}})", "input.json: keys: 'Up': '\"fly\"' is no control (steer-left, steer-right, "
                                       "gas, brake, pause, steer, throttle, wheel)"},
        {R"({"keys": {"Up": "steer"}})", "input.json: keys: 'Up': 'steer' is an axis control; a key or button takes "
                                         "steer-left, steer-right, gas, brake or pause"},
        {R"({"mouse": {}})", "input.json: mouse: unknown section (keys, padButtons, padAxes, joystickAxes, "
                             "joystickButtons)"},
    };
    for (const auto& [text, message] : cases)
    {
        std::string error;
        EXPECT_FALSE(input->bindings.loadText(text, "input.json", error)) << text;
        EXPECT_EQ(error, message);
    }
}

// A racing wheel is a plain joystick (no gamepad mapping): SDL's virtual joysticks stand in for one here.
TEST_F(BindingsFixture, ARacingWheelSteersAtOnceAndItsPedalsPressThroughTheirBindings)
{
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    // Three axes, no buttons and no hats. The result is a device index, which is not the id that
    // events carry.
    const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_WHEEL, 3, 0, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    rebind(R"({"joystickAxes": {"0": "wheel", "2": {"control": "gas", "released": 1, "pressed": -1}}})");
    input->openGamepads();
    // Joystick events name their device by instance id, so the index is translated before any
    // event is built.
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(device);

    // Builds the motion event by hand and passes it straight to the input system, so SDL's event
    // queue plays no part.
    const auto axis = [&](SDL_JoystickID which, Uint8 number, Sint16 value)
    {
        SDL_Event e{};
        e.type = SDL_JOYAXISMOTION;
        e.jaxis.which = which;
        e.jaxis.axis = number;
        e.jaxis.value = value;
        input->handleEvent(e);
    };
    // -16384 is half of the axis range to the left. A smoothed axis would have reached only about
    // -0.17 after the single frame below.
    axis(id, 0, -16384);
    engine.runFrame(kFrame);
    EXPECT_NEAR(axes->get("Horizontal"), -0.5f, 1e-3f) << "the wheel's turn, unsmoothed";
    // The binding says released is 1 and pressed is -1, so the top of the range is a foot off the
    // pedal.
    axis(id, 2, 32767);
    EXPECT_EQ(gas->downs, 0) << "a pedal at rest";
    // About -0.61, which is roughly 0.8 of the way from released (1) to pressed (-1).
    axis(id, 2, -20000);
    EXPECT_EQ(gas->downs, 1);
    // The value is the released end. If the sender's id were ignored, this would let go of the
    // pedal.
    axis(id + 100, 2, 32767);
    EXPECT_EQ(gas->ups, 0) << "a joystick the game did not open is not read";
    axis(id, 2, 32767);
    EXPECT_EQ(gas->ups, 1);

    SDL_Event removed{};
    removed.type = SDL_JOYDEVICEREMOVED;
    removed.jdevice.which = id;
    // Presses the pedal again, so that the removal has something to release and ups can go from 1
    // to 2.
    axis(id, 2, -32768);
    input->handleEvent(removed);
    EXPECT_EQ(gas->ups, 2) << "unplugging lets go of its pedals";
    // The wheel was last at half left. Its removal must also clear that turn, which shows once a
    // frame has run.
    engine.runFrame(kFrame);
    EXPECT_FLOAT_EQ(axes->get("Horizontal"), 0.0f);
    SDL_JoystickDetachVirtual(device);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER); // openGamepads started it
    // Pairs with the SDL_InitSubSystem at the top of the test: SDL counts starts and stops per
    // subsystem.
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

// Pads SDL does not know come from the game's mapping file and from $SDL_GAMECONTROLLERCONFIG.
TEST_F(BindingsFixture, TheGamesMappingFileAndTheEnvironmentTeachSdlPads)
{
    // Two different ids, one per source, so each lookup below shows that its own source was read.
    const std::string fromFile = "03000000aaaa0000bbbb000001000000";
    const std::string fromEnvironment = "03000000cccc0000dddd000001000000";
    const auto file = std::filesystem::temp_directory_path() / "gh_gamecontrollerdb_test.txt";
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before openGamepads reads it.
    std::ofstream(file) << "# a pad SDL does not know\n"
                        << fromFile << ",File Pad,a:b0,b:b1,leftx:a0,lefty:a1,platform:Linux,\n";
    const std::string environment = fromEnvironment + ",Environment Pad,a:b0,b:b1,platform:Linux,";
    // Must come before openGamepads, since SDL reads this variable while its controller subsystem
    // starts.
    ASSERT_EQ(setenv("SDL_GAMECONTROLLERCONFIG", environment.c_str(), 1), 0);
    input->openGamepads(file.string());
    for (const auto& [guid, name] : {std::pair{fromFile, "File Pad"}, std::pair{fromEnvironment, "Environment Pad"}})
    {
        char* mapping = SDL_GameControllerMappingForGUID(SDL_JoystickGetGUIDFromString(guid.c_str()));
        ASSERT_NE(mapping, nullptr) << name;
        EXPECT_NE(std::string(mapping).find(name), std::string::npos);
        // SDL allocates the mapping string and leaves it to the caller to free.
        SDL_free(mapping);
    }
    // The environment belongs to the whole process, so a value left behind would reach later
    // tests.
    unsetenv("SDL_GAMECONTROLLERCONFIG");
    std::filesystem::remove(file);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

} // namespace
