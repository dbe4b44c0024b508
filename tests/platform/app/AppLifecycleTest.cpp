/*
 * Hands made-up SDL events to an AppLifecycle and checks what they do to the components of the
 * active scene, the mixer's sound, the preference store and the audio device. The events go
 * straight into handleEvent and frames are run by hand, so nothing here needs a window or SDL's
 * event queue. The fixture's engine, mixer and lifecycle live through a whole test, so a step
 * starts from the state the one before it left and the order of steps matters. The store and the
 * sound device are brought in by the tests that need them and given up again at their end.
 */
#include "platform/app/AppLifecycle.h"

#include "platform/audio/AudioMixer.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/storage/internal/PreferenceStoreAccess.h"

#include <SDL2/SDL.h>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <vector>

namespace
{

// Keeps every call in order and not just the last state, so being told the same thing twice shows
// up as an extra entry.
class PauseLog : public gh::Component
{
public:
    void onApplicationPause(bool paused) override { calls.push_back(paused); }
    std::vector<bool> calls;
};

// SDL marks all window changes with the type SDL_WINDOWEVENT and tells them apart by window.event,
// a Uint8, hence the cast.
SDL_Event windowEvent(SDL_WindowEventID id)
{
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(id);
    return e;
}

SDL_Event appEvent(SDL_EventType type)
{
    SDL_Event e{};
    e.type = type;
    return e;
}

// In SDL `which` is an index in the device list for an added device, but the id of the opened
// device for a removed one.
SDL_Event audioDeviceEvent(SDL_EventType type, Uint32 which, bool capture = false)
{
    SDL_Event e{};
    e.type = type;
    e.adevice.which = which;
    e.adevice.iscapture = capture ? 1 : 0;
    return e;
}

// The order of the members matters: lifecycle is given the engine and a bare pointer to the mixer,
// so both are declared before it and outlive it.
struct LifecycleFixture : ::testing::Test
{
    gh::Engine engine;
    std::shared_ptr<gh::AudioMixer> mixer = std::make_shared<gh::AudioMixer>();
    gh::AppLifecycle lifecycle{engine, mixer.get()};
    PauseLog* running = nullptr;
    PauseLog* disabled = nullptr;

    LifecycleFixture()
    {
        engine.log().setEcho(false);
        engine.addSystem(*mixer);
        running = &engine.activeScene().createObject("running").addComponent<PauseLog>();
        disabled = &engine.activeScene().createObject("disabled").addComponent<PauseLog>();
        disabled->setEnabled(false);
        // One frame passes before the first event, so the tests start from a scene that has
        // already run with one component disabled.
        engine.runFrame(1.0f / 60.0f);
    }
    // The mixer member is destroyed before the engine, so it is taken out of the engine's systems
    // while both still exist.
    ~LifecycleFixture() override { engine.removeSystem(*mixer); }
};

// Each step: the event, then whether the game is paused and what the running component was told in all.
TEST_F(LifecycleFixture, TurningAwayPausesAndHoldsTheSoundComingBackLetsItGoOn)
{
    struct Step
    {
        SDL_Event event;
        bool paused;
        std::vector<bool> told;
    };
    // `told` is the whole history so far: the first three steps leave one `true`, the fourth adds
    // `false`, and the last ends with five entries. Focus gained also ends the pause that
    // minimizing began, and a resize changes nothing.
    const Step steps[] = {
        {windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), true, {true}},
        {appEvent(SDL_APP_WILLENTERBACKGROUND), true, {true}}, // already paused: told once
        {appEvent(SDL_APP_DIDENTERBACKGROUND), true, {true}},
        {appEvent(SDL_APP_DIDENTERFOREGROUND), false, {true, false}},
        {windowEvent(SDL_WINDOWEVENT_MINIMIZED), true, {true, false, true}},
        {windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), false, {true, false, true, false}},
        {windowEvent(SDL_WINDOWEVENT_RESIZED), false, {true, false, true, false}},
        {appEvent(SDL_APP_WILLENTERBACKGROUND), true, {true, false, true, false, true}},
    };
    for (size_t i = 0; i < std::size(steps); ++i)
    {
        SCOPED_TRACE(i);
        // Taken anew for each step, so the comparison below covers the sound mixed in this one
        // frame only.
        const std::int64_t mixedBefore = mixer->framesMixed();
        lifecycle.handleEvent(steps[i].event);
        engine.runFrame(1.0f / 60.0f);
        EXPECT_EQ(lifecycle.paused(), steps[i].paused);
        EXPECT_EQ(mixer->muted(), steps[i].paused);
        EXPECT_EQ(mixer->framesMixed() > mixedBefore, !steps[i].paused) << "held sound does not move on";
        EXPECT_EQ(running->calls, steps[i].told);
    }
    EXPECT_TRUE(disabled->calls.empty()) << "only running components are told";
}

// Going to the background is a quiet moment: a store on one connection checkpoints then, and only then.
TEST_F(LifecycleFixture, GoingToTheBackgroundCheckpointsTheStore)
{
    // mkdtemp writes the real name over the six X's in place, so it needs a string that can be
    // changed.
    std::string dir = (std::filesystem::temp_directory_path() / "gearhaul-lifecycle-XXXXXX").string();
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    {
        std::string error;
        auto store = gh::PreferenceStore::open(dir, engine.log(), error, {.threads = false});
        ASSERT_TRUE(store) << error;
        engine.setService(store);
        // Gives the write-ahead log something to hold, so that its size of 0 below shows the
        // checkpoint emptied it.
        ASSERT_TRUE(store->setInt("Controller", 1));
        lifecycle.handleEvent(appEvent(SDL_APP_DIDENTERFOREGROUND));
        EXPECT_EQ(gh::PreferenceStoreAccess::ownCheckpoints(*store), 0) << "coming back is no quiet moment";
        lifecycle.handleEvent(appEvent(SDL_APP_WILLENTERBACKGROUND));
        EXPECT_EQ(gh::PreferenceStoreAccess::ownCheckpoints(*store), 1);
        EXPECT_EQ(std::filesystem::file_size(store->path() + "-wal"), 0u);
        // The engine belongs to the fixture and would keep the store open past this block; with
        // its share gone, the local pointer is the one left here, and the folder is removed after
        // that.
        engine.setService(std::shared_ptr<gh::PreferenceStore>());
    }
    std::filesystem::remove_all(dir);
}

// SDL's dummy driver opens a real (silent) device, so the removal and return of the game's output can be
// played through with the events SDL sends.
TEST_F(LifecycleFixture, TheSoundOutputIsOpenedAgainWhenADeviceComesBack)
{
    // SDL picks its driver when audio starts, so the variable has to be set before the device is
    // opened.
    ASSERT_EQ(setenv("SDL_AUDIODRIVER", "dummy", 1), 0);
    std::string why;
    ASSERT_TRUE(mixer->openDevice(why)) << why;
    const Uint32 ours = mixer->deviceId();

    // Neither event fits: the first has another id, the second the right id but marked as a
    // capture device.
    lifecycle.handleEvent(audioDeviceEvent(SDL_AUDIODEVICEREMOVED, ours + 1));
    lifecycle.handleEvent(audioDeviceEvent(SDL_AUDIODEVICEREMOVED, ours, true));
    EXPECT_TRUE(mixer->hasDevice()) << "another output, or a microphone, going away leaves the game's sound";

    lifecycle.handleEvent(audioDeviceEvent(SDL_AUDIODEVICEREMOVED, ours));
    EXPECT_FALSE(mixer->hasDevice());
    lifecycle.handleEvent(audioDeviceEvent(SDL_AUDIODEVICEADDED, 0, true));
    EXPECT_FALSE(mixer->hasDevice()) << "a microphone is no output";
    lifecycle.handleEvent(audioDeviceEvent(SDL_AUDIODEVICEADDED, 0));
    EXPECT_TRUE(mixer->hasDevice());
    mixer->closeDevice();
}

} // namespace
