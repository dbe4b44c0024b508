#pragma once

#include "platform/app/AppLifecycle.h"
#include "platform/app/CommandLine.h"
#include "platform/app/FrameTimer.h"
#include "platform/app/PlatformTypes.h"
#include "platform/app/ScriptRunner.h"
#include "platform/core/Engine.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace gh
{

class AssetRegistry;
class AudioMixer;
class InputSystem;
class LocalAdNetwork;
class PhysicsSystem;
class Renderer;
class SceneFileReader;
class SceneObject;
class StoreCheckpoints;
class TypeRegistry;
class UiSystem;
class Validator;
class Window;

/// What the game itself adds to the engine (the executable fills it; the engine layer never sees game
/// headers).
struct GameHooks
{
    /// The game's version, written at the head of each run in the log file.
    std::string version;
    /// Registers the game's component classes and their statics.
    std::function<void(TypeRegistry&)> registerTypes;
    /// Adds the game's checks of the build list to `gearhaul validate`.
    std::function<void(Validator&)> addChecks;
    /// The sounds and textures the game makes by code.
    BuiltInAssets assets;
    /// The scenes tried in turn after the boot scene: the first whose file exists; none exists: build index 1.
    std::vector<std::string> bootScenes;
    /// Before a level started directly (--scene or the game's option) runs: applies Options::choice.
    std::function<void(Engine&, int choice)> applyChoice;
};

/// The game process: sets up the engine, its subsystems and services from the options, boots the build
/// list's first scene, then runs frames (in a window, or headless with a fixed frame time) until the game
/// quits, the script ends or the frame limit is reached.
class GameApp
{
public:
    GameApp(Options options, GameHooks hooks);
    ~GameApp();

    /// Plays; returns the exit status (0, 1 for a failed script expectation, 2 for bad data or usage). The
    /// caller keeps the app until this returns, which only the desktop's loop waits for (tests, tools).
    [[nodiscard]] int run();
    /// Plays `app`, which the frame loop owns from here on: in the browser this returns 0 before the first
    /// frame, the app lives on with the page and its exit status goes to the page (see runMainLoop).
    [[nodiscard]] static int run(std::unique_ptr<GameApp> app);
    /// Sets everything up and loads the boot scene, without running frames (benchmarks and tools drive
    /// the engine themselves). False when the game cannot start (the reason is on stderr).
    [[nodiscard]] bool start();
    /// `gearhaul validate`.
    [[nodiscard]] int validate();
    /// `gearhaul schema [TYPE]`: the registered types, their fields, operations and statics.
    [[nodiscard]] int schema(const std::vector<std::string>& args);

    [[nodiscard]] Engine& engine() { return m_engine; }

private:
    [[nodiscard]] bool setUp(bool withDataDir);
    [[nodiscard]] bool openStore();
    /// Opens the window (or, headless with a screenshot asked for, an offscreen GL context).
    void openWindow();
    void startSystems();
    void openLogFile();
    [[nodiscard]] std::string nextSceneAfterBoot() const;
    [[nodiscard]] SceneObject* pickSceneObject(glm::vec2 screenPixel);
    [[nodiscard]] bool takeScreenshot(const std::string& path, std::string& error);
    [[nodiscard]] ScriptRunner::Hooks scriptHooks();
    /// Starts and hands the frame loop `frame` and `finish` (runFrame and finishRun, owning the app or not).
    [[nodiscard]] int play(std::function<bool()> frame, std::function<int()> finish);
    /// The frame loop in three parts, so that the browser can drive it a frame at a time.
    void beginFrames();
    /// One frame; false once the game quit or the frame limit was reached (nothing was run then).
    [[nodiscard]] bool runFrame();
    /// runFrame's work, timed by runFrame.
    [[nodiscard]] bool frameWork();
    /// Waits until the GL has drawn everything asked of it so far.
    static void waitForTheGl();
    void endFrames();
    /// After the last frame: the demo summary and the --screenshot picture; returns the exit status.
    [[nodiscard]] int finishRun();
    [[nodiscard]] float frameSeconds();

    Options m_options;
    GameHooks m_hooks;
    Engine m_engine;
    std::shared_ptr<TypeRegistry> m_types;
    std::shared_ptr<AssetRegistry> m_assets;
    std::shared_ptr<SceneFileReader> m_reader;
    std::unique_ptr<Window> m_window;
    std::unique_ptr<PhysicsSystem> m_physics;
    std::shared_ptr<InputSystem> m_input;
    std::shared_ptr<UiSystem> m_ui;
    std::shared_ptr<AudioMixer> m_audio;
    std::shared_ptr<LocalAdNetwork> m_ads;
    std::unique_ptr<AppLifecycle> m_lifecycle;
    std::unique_ptr<StoreCheckpoints> m_storeCheckpoints;
    std::unique_ptr<Renderer> m_renderer;
    std::unique_ptr<ScriptRunner> m_script;
    std::string m_pendingScreenshot;
    double m_lastFrameClock = -1.0;
    double m_pacingSleep = 0.0; ///< seconds this frame slept to keep the frame rate, not counted as work
    std::string m_bootScene;
    std::string m_nextScene;
    long m_frameLimit = -1; ///< frames to run; -1 for no limit
    long m_frame = 0;       ///< frames run so far
    static constexpr std::size_t kFrameStatsWarmUp = 30;
    FrameTimer m_frameTimer{kFrameStatsWarmUp}; ///< each frame's work time, for --frame-stats
};

/// The asset folder: --assets, else $GEARHAUL_ASSETS, else an installed game's share/gearhaul/assets beside
/// its bin folder, else the folder the game was built from.
[[nodiscard]] std::string assetDirectory(const Options& options);

} // namespace gh
