/*
 * Assembles the game around one Engine and drives it from start-up to exit code. start() runs its
 * steps in a fixed order: data folder, types and build list, store, script, window, systems, log
 * file, boot scene. Later steps use what earlier ones made, such as the script's wish for
 * screenshots or the window the renderer draws to. play() then hands a frame function and a finish
 * function to the main loop; each frame polls input, lets the script act and runs the engine,
 * until a quit request or the frame limit ends the run. validate() and schema() need only setUp().
 */
#include "platform/app/GameApp.h"

#include "platform/ads/AdSettings.h"
#include "platform/ads/LocalAdNetwork.h"
#include "platform/app/BrowserStorageSync.h"
#include "platform/app/LinkOpener.h"
#include "platform/app/MainLoop.h"
#include "platform/app/PlatformTypes.h"
#include "platform/app/SchemaCommand.h"
#include "platform/app/ScriptRunner.h"
#include "platform/app/Validator.h"
#include "platform/app/Window.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Scene.h"
#include "platform/core/Threads.h"
#include "platform/input/Axes.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"
#include "platform/reflect/AssetRegistry.h"
#include "platform/reflect/SceneFileReader.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/Gl.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/render/internal/GlRenderer.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/storage/StoreCheckpoints.h"
#include "platform/ui/FingerActions.h"
#include "platform/ui/UiSystem.h"

#include <SDL.h>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <thread>

#ifndef GEARHAUL_ASSET_DIR
#define GEARHAUL_ASSET_DIR "assets"
#endif

namespace gh
{

namespace
{
// Headless runs without a frame limit or a script stop after this long a tour (one minute of play).
constexpr long kHeadlessTourFrames = 60 * 60;
constexpr const char* kLinkSettings = "settings/links.json";
constexpr const char* kAdSettings = "settings/ads.json";
constexpr const char* kDemoScript = "scripts/demo.script";
constexpr const char* kWindowIcon = "icons/gearhaul-64.png";
constexpr const char* kGamepadMappings = "settings/gamecontrollerdb.txt";
constexpr const char* kInputBindings = "input.json";
#ifdef __EMSCRIPTEN__
// The browser paces frames by its animation frames, and a sleep there would block the page.
constexpr bool kSleepToPace = false;
#else
constexpr bool kSleepToPace = true;
#endif

// "1:05" for 65 seconds.
std::string clockText(double seconds)
{
    // Rounding comes before the split, so 59.7 seconds become 60 and show as "1:00", not "0:60"; a
    // negative time shows as "0:00".
    const long whole = std::lround(std::max(0.0, seconds));
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
    return text;
}

double clockSeconds()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
} // namespace

// The first of four places wins: the --assets option, the GEARHAUL_ASSETS variable, the installed
// folder, the built-in path. Only the installed folder is tested for existence; a path from the
// option or the variable is returned unchecked.
std::string assetDirectory(const Options& options)
{
    if (!options.assetDir.empty())
        return options.assetDir;
    if (const char* env = std::getenv("GEARHAUL_ASSETS"); env && *env)
        return env;
    // An installed game keeps its assets in <prefix>/share/gearhaul/assets beside <prefix>/bin, wherever
    // the prefix was moved; a build that was never installed reads the folder it was built from.
    if (char* base = SDL_GetBasePath())
    {
        // SDL gives the folder of the executable, so /opt/x/bin/ leads to
        // /opt/x/share/gearhaul/assets once lexically_normal() has folded the "..". build.json
        // must be in it, so a folder that merely has the right name is not enough.
        const std::filesystem::path installed = std::filesystem::path(base) / ".." / "share" / "gearhaul" / "assets";
        SDL_free(base);
        std::error_code ec;
        if (std::filesystem::exists(installed / "build.json", ec))
            return installed.lexically_normal().string();
    }
    return GEARHAUL_ASSET_DIR;
}

GameApp::GameApp(Options options, GameHooks hooks) : m_options(std::move(options)), m_hooks(std::move(hooks))
{
}

GameApp::~GameApp()
{
    // Scenes go first, while the systems and services their components use still exist.
    m_script.reset();
    m_engine.scenes().unloadAll();
    for (EngineSystem* system : std::vector<EngineSystem*>(m_engine.systems()))
        m_engine.removeSystem(*system);
    // GL objects must be deleted while their context exists, so the renderer goes before the
    // window it draws to.
    m_renderer.reset();
    m_window.reset();
}

// validate() and schema() pass false, so they create no data folder and set no mesh cache. On
// failure the reason has already been printed to stderr when this returns false.
bool GameApp::setUp(bool withDataDir)
{
    if (withDataDir)
    {
        if (m_options.dataDir.empty())
            m_options.dataDir = defaultDataDirectory();
        std::error_code ec;
        std::filesystem::create_directories(m_options.dataDir, ec);
        if (ec || !std::filesystem::is_directory(m_options.dataDir))
        {
            std::cerr << "gearhaul: cannot create the data directory '" << m_options.dataDir << "': " << ec.message()
                      << "\n";
            return false;
        }
    }

    m_types = std::make_shared<TypeRegistry>();
    m_assets = std::make_shared<AssetRegistry>(assetDirectory(m_options));
#ifndef __EMSCRIPTEN__
    // In the browser the data folder is written back to IndexedDB after every save: a mesh cache there would
    // make each save copy megabytes, so the browser merges its meshes each time instead.
    if (withDataDir)
        m_assets->setCacheDirectory(m_options.dataDir + "/cache");
#endif
    m_reader = std::make_shared<SceneFileReader>(*m_types, *m_assets);
    m_engine.setService(m_types);
    m_engine.setService(m_assets);
    m_engine.setService(m_reader);
    m_engine.setService(std::make_shared<Axes>());
    registerPlatformTypes(*m_types, *m_assets, *m_reader, m_hooks.assets);
    if (m_hooks.registerTypes)
        m_hooks.registerTypes(*m_types);
    try
    {
        m_reader->loadBuildList();
    }
    catch (const std::exception& e)
    {
        std::cerr << "gearhaul: " << e.what() << "\n";
        return false;
    }
    m_engine.scenes().setSource(m_reader);
    return true;
}

bool GameApp::openStore()
{
    std::string error;
    auto store = PreferenceStore::open(m_options.dataDir, m_engine.log(), error);
    if (!store)
    {
        std::cerr << "gearhaul: no preference store in " << m_options.dataDir << ": " << error << "\n";
        return false;
    }
#ifdef __EMSCRIPTEN__
    // The data folder lives in memory, mounted from IndexedDB: each durable change is written back, the
    // state the store opened with first.
    auto sync = std::make_shared<BrowserStorageSync>();
    store->setSync(sync);
    sync->committed();
#endif
    m_engine.setService(store);
    if (!threadsEnabled())
        m_engine.log().info("running without threads: scene loads in slices, the preference store on one connection");
    m_storeCheckpoints = std::make_unique<StoreCheckpoints>();
    m_engine.addSystem(*m_storeCheckpoints);
    return true;
}

void GameApp::openWindow()
{
    const bool wantWindow = !m_options.headless;
    // A headless run still needs a GL context when a picture is wanted, either for --screenshot or
    // for a script that uses the screenshot command. This is why start() loads the script before
    // it calls openWindow().
    const bool wantPicture = wantWindow || !m_options.screenshot.empty() || (m_script && m_script->uses("screenshot"));
    if (!wantPicture)
        return;
    WindowOptions options;
    options.fullscreen = m_options.fullscreen;
    options.gles = m_options.gles;
    options.offscreen = m_options.headless;
    options.vsync = !m_options.headless;
    auto window = std::make_unique<Window>();
    std::string error;
    if (!window->open(options, error))
    {
        // Headless runs draw only for screenshots; without a GL context they still play.
        if (!m_options.headless)
            std::cerr << "gearhaul: cannot open a window (" << error << "); running headless\n";
        // From here the run counts as headless: startSystems() opens no sound device or gamepads,
        // frameSeconds() uses the fixed step, and beginFrames() sets the tour limit if there is
        // neither a script nor a limit.
        m_options.headless = true;
        return;
    }
    std::string why;
    if (auto icon = Texture::loadPng(m_assets->path(kWindowIcon), why); icon && icon->complete())
        window->setIcon(icon->width(), icon->height(), icon->pixels().data());
    else
        m_engine.log().warning("no window icon: " +
                               (why.empty() ? kWindowIcon + std::string(" cannot be decoded") : why));
    m_window = std::move(window);
}

// Runs after openWindow(), because the window decides whether the renderer draws, and its failure
// turns the run headless, which the sound and gamepad steps here look at. A problem with the
// controls, renderer, sound or links is logged and play goes on; bad ad settings fail the engine.
void GameApp::startSystems()
{
    m_input = std::make_shared<InputSystem>(m_engine);
    // The player's own controls, if any, over the game's: a bad file is named and the defaults stand.
    if (const std::string file = m_options.dataDir + "/" + kInputBindings; std::filesystem::exists(file))
    {
        if (std::string why; !m_input->bindings.load(file, why))
            m_engine.log().warning(why + "; playing with the default controls");
        else
            m_engine.log().info("controls from " + file);
    }
    m_engine.setService(m_input);
    m_engine.addSystem(*m_input);

    m_physics = std::make_unique<PhysicsSystem>();
    m_engine.addSystem(*m_physics);

    m_ui = std::make_shared<UiSystem>(m_engine);
    m_ui->setPicker([this](glm::vec2 pixel) { return pickSceneObject(pixel); });
    m_engine.setService(m_ui);
    m_engine.addSystem(*m_ui);

    m_renderer = std::make_unique<Renderer>(m_window != nullptr);
    std::string error;
    if (!m_renderer->initialize(error))
    {
        m_engine.log().error("the renderer cannot draw: " + error);
        // This is the same kind of renderer that a run without a window gets, so the game plays on
        // without a picture.
        m_renderer = std::make_unique<Renderer>(false);
    }
    m_renderer->install(m_engine);

    m_audio = std::make_shared<AudioMixer>();
    if (!m_options.headless)
    {
        m_input->openGamepads(m_assets->path(kGamepadMappings));
        std::string why;
        if (!m_audio->openDevice(why))
            m_engine.log().info("no sound device (" + why + "); playing silently");
    }
    m_engine.setService(m_audio);
    m_engine.addSystem(*m_audio);
    // Headless runs give the lifecycle no mixer, so a sound device plugged in meanwhile is not
    // opened.
    m_lifecycle = std::make_unique<AppLifecycle>(m_engine, m_options.headless ? nullptr : m_audio.get());

    auto links = std::make_shared<LinkOpener>(m_engine.log(), !m_options.headless);
    if (std::string why; !links->loadSettings(m_assets->path(kLinkSettings), why))
        m_engine.log().warning(why);
    m_engine.setService(links);

    // A game with ad settings gets the local ad network. The identifiers are build settings: a bad one
    // stops the game with the file and field named.
    const std::string adSettingsPath = m_assets->path(kAdSettings);
    AdSettings adSettings;
    if (!std::filesystem::exists(adSettingsPath))
        m_engine.log().info("no " + std::string(kAdSettings) + " in the asset folder; playing without ads");
    else if (std::string why; !AdSettings::load(adSettingsPath, adSettings, why))
        m_engine.fail(why);
    else
    {
        m_ads = std::make_shared<LocalAdNetwork>(m_engine, std::move(adSettings));
        m_engine.setService(std::static_pointer_cast<AdService>(m_ads));
        m_engine.addSystem(*m_ads);
    }
}

// Opened once the renderer and the sound device are known, so that the run's first line names them; the
// lines written before are copied in.
void GameApp::openLogFile()
{
    const GlRenderer* gl = m_renderer ? m_renderer->gl() : nullptr;
    // The driver is named only for an open device: SDL can have an audio driver running although
    // no device could be opened.
    const char* audio = m_audio && m_audio->hasDevice() ? SDL_GetCurrentAudioDriver() : nullptr;
    const std::string header = "Gearhaul " + (m_hooks.version.empty() ? std::string("(no version)") : m_hooks.version) +
                               " · renderer: " + (gl ? gl->deviceName() : std::string("none (headless)")) +
                               " · audio: " + (audio ? audio : "none") + " · assets: " + m_assets->directory();
    if (!m_engine.log().openFile(m_options.dataDir + "/gearhaul.log", header))
        m_engine.log().warning("cannot write the log file in " + m_options.dataDir);
}

std::string GameApp::nextSceneAfterBoot() const
{
    // Taken in order: the --scene option, the first of the game's boot scenes whose file exists,
    // then the build list's entry after the boot scene. The option is not checked for a file here.
    if (!m_options.scene.empty())
        return m_options.scene;
    for (const std::string& candidate : m_hooks.bootScenes)
        if (std::filesystem::exists(m_assets->path("scenes/" + candidate + ".json")))
            return candidate;
    return m_reader->sceneAt(1);
}

// Turns a screen pixel into a ray from the current camera and returns the object it hits, or null.
// The active scene is asked before the persistent one, so a hit there wins even if an object of
// the persistent scene is nearer.
SceneObject* GameApp::pickSceneObject(glm::vec2 pixel)
{
    Camera* camera = Camera::current(m_engine);
    if (!camera)
        return nullptr;
    glm::vec3 origin, direction;
    const glm::vec2 size = m_ui->screenSize();
    camera->screenPointToRay(pixel, size, origin, direction);
    for (Scene* scene : {&m_engine.activeScene(), &m_engine.scenes().persistentScene()})
        if (PhysicsWorld* world = scene->findExtension<PhysicsWorld>())
        {
            RaycastHit hit;
            if (world->raycast(origin, direction, camera->farClipPlane, hit))
                return hit.object;
        }
    return nullptr;
}

bool GameApp::takeScreenshot(const std::string& path, std::string& error)
{
    // The renderer test covers a window that opened but whose renderer failed to start and was
    // replaced by one that does not draw.
    if (!m_window || !m_renderer || !m_renderer->drawsWithGpu())
    {
        error = "no picture to take: the game runs without a GL context";
        return false;
    }
    return m_window->saveScreenshot(path, error);
}

int GameApp::validate()
{
    if (!setUp(false))
        return 2;
    m_engine.log().setEcho(false);
    Validator validator;
    // An absent ad settings file passes, since ads are optional in startSystems() too. An empty
    // result means the check found nothing wrong.
    validator.addCheck(
        [this](Engine&, SceneFileReader&) -> std::string
        {
            const std::string path = m_assets->path(kAdSettings);
            AdSettings settings;
            std::string why;
            return !std::filesystem::exists(path) || AdSettings::load(path, settings, why) ? "" : why;
        });
    if (m_hooks.addChecks)
        m_hooks.addChecks(validator);
    return validator.run(m_engine, *m_reader);
}

int GameApp::schema(const std::vector<std::string>& args)
{
    if (!setUp(false))
        return 2;
    return runSchemaCommand(*m_types, args, std::cout, std::cerr);
}

bool GameApp::start()
{
    if (!setUp(true) || !openStore())
        return false;
    // Without a display the game plays headless: what was asked for (a script, a number of frames, a
    // screenshot) as asked, else the demo.
    if (!m_options.headless && !Window::displayAvailable())
    {
        const bool askedForARun = !m_options.script.empty() || m_options.frames >= 0 || !m_options.screenshot.empty();
        std::cerr << (askedForARun ? "gearhaul: no display found; running headless\n"
                                   : "gearhaul: no display found; running the demo headless\n");
        m_options.headless = true;
        m_options.demo = m_options.demo || !askedForARun;
    }
    // An explicit --script wins over the demo's own script; m_options.demo stays set, so
    // finishRun() still prints the demo summary.
    if (m_options.demo && m_options.script.empty())
        m_options.script = m_assets->path(kDemoScript);
    if (!m_options.script.empty())
    {
        // The hooks reach for m_input and m_window only when called, so the script can be built
        // before either exists.
        m_script = std::make_unique<ScriptRunner>(m_engine, *m_types, scriptHooks());
        if (std::string error = m_script->load(m_options.script); !error.empty())
        {
            std::cerr << error << "\n";
            return false;
        }
    }
    openWindow();
    startSystems();
    openLogFile();
    try
    {
        m_engine.scenes().loadSceneNow(m_reader->sceneAt(0));
    }
    catch (const std::exception& e)
    {
        std::cerr << "gearhaul: " << e.what() << "\n";
        return false;
    }
    // A level started directly, with no menu before it, gets the game's choice applied.
    if ((m_options.choice > 0 || !m_options.scene.empty()) && m_hooks.applyChoice)
        m_hooks.applyChoice(m_engine, m_options.choice);
    return true;
}

int GameApp::run()
{
    // Both functions hold a plain `this`, so the caller must keep the app alive until the loop has
    // ended; the overload below takes over ownership instead.
    return play([this] { return runFrame(); }, [this] { return finishRun(); });
}

int GameApp::run(std::unique_ptr<GameApp> app)
{
    // The reference is taken before app is moved from; the object itself stays where it is, so
    // game remains valid while owned or a lambda holds it.
    GameApp& game = *app;
    // Both functions share the app, so it lives as long as the loop keeps them.
    std::shared_ptr<GameApp> owned = std::move(app);
    return game.play([owned] { return owned->runFrame(); }, [owned] { return owned->finishRun(); });
}

int GameApp::play(std::function<bool()> frame, std::function<int()> finish)
{
    if (!start())
        return 2;
    beginFrames();
    return runMainLoop(std::move(frame), std::move(finish));
}

int GameApp::finishRun()
{
    // endFrames() comes first because it can turn an unfinished script into exit code 1, which the
    // returns below read.
    endFrames();
    if (m_options.frameStats)
        std::cout << "frame work: median " << m_frameTimer.medianMilliseconds() << " ms over " << m_frameTimer.count()
                  << " frames after " << kFrameStatsWarmUp << std::endl;
    if (auto* store = m_engine.service<PreferenceStore>())
        store->checkpoint(); // quitting: a quiet moment
    if (m_options.demo && m_script)
        std::cout << "demo: " << m_script->linesSaid() << " stages in " << clockText(m_engine.time().time())
                  << " of game time, " << m_engine.time().frameCount() << " frames"
                  << (m_script->finished() && m_script->failure().empty() ? "" : "; it stopped before the end")
                  << std::endl;
    if (!m_options.screenshot.empty())
    {
        std::string error;
        if (!takeScreenshot(m_options.screenshot, error))
        {
            std::cerr << "gearhaul: " << m_options.screenshot << ": " << error << "\n";
            return m_engine.exitCode() != 0 ? m_engine.exitCode() : 2;
        }
    }
    return m_engine.exitCode();
}

ScriptRunner::Hooks GameApp::scriptHooks()
{
    ScriptRunner::Hooks hooks;
    hooks.tap = [](SceneObject& o) { (void)gh::tap(o); };
    hooks.press = [](SceneObject& o) { (void)gh::press(o); };
    hooks.release = [](SceneObject& o) { (void)gh::release(o); };
    hooks.escape = [this] { m_input->escape(); };
    hooks.say = [this](const std::string& line)
    { std::cout << "demo " << clockText(m_engine.time().time()) << "  " << line << std::endl; };
    // Dereferenced without a test: start() gives up when openStore() fails, before these hooks are
    // made.
    hooks.readPref = [this](const std::string& key) { return m_engine.service<PreferenceStore>()->rawValue(key); };
    hooks.screenshot = [this](const std::string& file, std::string& error)
    {
        if (!m_window)
        {
            error = "no picture to take: the game runs without a GL context";
            return false;
        }
        // Only noted here, because beforeFrame() runs ahead of the drawing: frameWork() saves the
        // file after the engine has run this frame. A failure then goes to the log, not back to
        // the script.
        m_pendingScreenshot = file;
        return true;
    };
    return hooks;
}

float GameApp::frameSeconds()
{
    // Headless time is a fixed step per frame, whatever the clock says, so these runs go as fast
    // as they can with the same step each time.
    if (m_options.headless)
        return Time::kHeadlessFrame;
    // Real time, paced to the target frame rate (vsync paces too; this covers windows without it).
    const int fps = m_engine.time().targetFrameRate();
    double now = clockSeconds();
    // A negative m_lastFrameClock means no frame has been timed yet: there is nothing to pace
    // against, and the fixed headless step stands in for the missing interval.
    if (kSleepToPace && fps > 0 && m_lastFrameClock >= 0.0)
    {
        // With a last reading of 2.000 s and 60 fps, the next is due at about 2.017 s; at 2.010 s
        // the thread sleeps about 7 ms.
        const double due = m_lastFrameClock + 1.0 / fps;
        if (now < due)
        {
            std::this_thread::sleep_for(std::chrono::duration<double>(due - now));
            const double woke = clockSeconds();
            // The real sleep is measured, since sleep_for() may overshoot; runFrame() subtracts it
            // so that the frame statistics count work only.
            m_pacingSleep += woke - now;
            now = woke;
        }
    }
    const float seconds = m_lastFrameClock < 0.0 ? Time::kHeadlessFrame : static_cast<float>(now - m_lastFrameClock);
    m_lastFrameClock = now;
    return seconds;
}

void GameApp::beginFrames()
{
    m_bootScene = m_reader->sceneAt(0);
    m_nextScene = nextSceneAfterBoot();
    m_frameLimit = m_options.frames;
    // The limit of 3600 frames applies only when neither a script nor --frames would end a
    // headless run; otherwise a negative limit means none.
    if (m_frameLimit < 0 && !m_script && m_options.headless)
        m_frameLimit = kHeadlessTourFrames;
    m_frame = 0;
}

bool GameApp::runFrame()
{
    const double start = clockSeconds();
    m_pacingSleep = 0.0;
    const bool more = frameWork();
    // Measuring: the frame is done when the GL has drawn it, which in the browser happens after this call
    // returns (WebGL's finish() does not wait). Reading one pixel waits for it on every GL; only
    // --frame-stats pays for this sync point.
    if (more && m_options.frameStats && m_window)
        waitForTheGl();
    // A call that returns false ran no engine frame, so its time is left out.
    if (more)
        m_frameTimer.add(clockSeconds() - start - m_pacingSleep);
    return more;
}

void GameApp::waitForTheGl()
{
    std::uint8_t pixel[4];
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
}

bool GameApp::frameWork()
{
    if (m_engine.quitRequested() || (m_frameLimit >= 0 && m_frame >= m_frameLimit))
        return false;
    const long frame = m_frame++;
    // Frame 0 runs the boot scene once before the move. The name test leaves alone a run that has
    // already gone on to another scene by itself.
    if (frame == 1 && !m_nextScene.empty() && m_engine.activeScene().name() == m_bootScene)
        m_engine.scenes().loadScene(m_nextScene);
    if (m_window)
    {
        const auto onEvent = [this](const SDL_Event& e)
        {
            m_input->handleEvent(e);
            m_lifecycle->handleEvent(e);
        };
        if (!m_window->pollEvents(onEvent))
            m_engine.quit(0);
        const glm::ivec2 size = m_window->drawableSize();
        // The sizes are refreshed each frame, so a resize takes effect at once. SDL gives mouse
        // positions in window points, and on a high-density display 1280 points can be 2560
        // pixels, so the input system gets the size in points.
        m_renderer->setOutputSize(size);
        m_ui->setScreenSize(glm::vec2(size));
        m_input->setWindowSize(glm::vec2(m_window->pointSize()));
    }
    if (m_script)
        m_script->beforeFrame();
    if (m_engine.quitRequested())
        return false;
    // Headless frames are not tied to real time, so without this wait the frame in which a
    // background load ends would vary between runs.
    if (m_options.headless)
        m_engine.scenes().waitForAsyncLoad();
    m_engine.runFrame(frameSeconds());
    const bool last = m_frameLimit >= 0 && frame + 1 >= m_frameLimit;
    if (m_window && !m_pendingScreenshot.empty())
    {
        std::string error;
        if (!takeScreenshot(m_pendingScreenshot, error))
            m_engine.log().error(m_pendingScreenshot + ": " + error);
        m_pendingScreenshot.clear();
    }
    // A swap leaves the back buffer's content undefined, so the last frame under the limit stays
    // unswapped when finishRun() has a screenshot to save. With a limit of 10 that is frame 9,
    // counted from 0.
    if (m_window && !(last && !m_options.screenshot.empty()))
        m_window->swap();
    return true;
}

void GameApp::endFrames()
{
    // The quitRequested() test leaves out runs that were ended on purpose; what remains is a limit
    // that ran out before the script did, which counts as a failed run.
    if (m_script && !m_script->finished() && !m_engine.quitRequested())
    {
        std::cerr << m_options.script << ": the frame limit came before the end of the script\n";
        m_engine.quit(1);
    }
}

} // namespace gh
