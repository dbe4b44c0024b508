#include "platform/app/GameApp.h"

#include "platform/app/ScriptRunner.h"
#include "platform/app/Validator.h"
#include "platform/core/Scene.h"
#include "platform/input/Axes.h"
#include "platform/reflect/AssetRegistry.h"
#include "platform/reflect/SceneFileReader.h"
#include "platform/reflect/TypeRegistry.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>

#ifndef GEARHAUL_ASSET_DIR
#define GEARHAUL_ASSET_DIR "assets"
#endif

namespace gh
{

namespace
{
// Headless runs without a frame limit or a script (no display at all) stop after this long a tour.
constexpr long kHeadlessTourFrames = 60 * 60;
} // namespace

std::string assetDirectory(const Options& options)
{
    if (!options.assetDir.empty())
        return options.assetDir;
    if (const char* env = std::getenv("GEARHAUL_ASSETS"); env && *env)
        return env;
    return GEARHAUL_ASSET_DIR;
}

GameApp::GameApp(Options options, GameHooks hooks) : m_options(std::move(options)), m_hooks(std::move(hooks))
{
}

GameApp::~GameApp()
{
    m_script.reset();
    m_engine.scenes().unloadAll();
}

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
        if (!m_engine.log().openFile(m_options.dataDir + "/gearhaul.log"))
            m_engine.log().warning("cannot write the log file in " + m_options.dataDir);
    }

    m_types = std::make_shared<TypeRegistry>();
    m_assets = std::make_shared<AssetRegistry>(assetDirectory(m_options));
    m_reader = std::make_shared<SceneFileReader>(*m_types, *m_assets);
    m_engine.setService(m_types);
    m_engine.setService(m_assets);
    m_engine.setService(m_reader);
    m_engine.setService(std::make_shared<Axes>());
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

std::string GameApp::nextSceneAfterBoot() const
{
    if (!m_options.scene.empty())
        return m_options.scene;
    for (const char* candidate : {"Menu", "ProvingGround"})
        if (m_reader->indexOf(candidate) >= 0)
            return candidate;
    return m_reader->sceneAt(1);
}

int GameApp::validate()
{
    if (!setUp(false))
        return 2;
    m_engine.log().setEcho(false);
    Validator validator;
    if (m_hooks.addChecks)
        m_hooks.addChecks(validator);
    return validator.run(m_engine, *m_reader);
}

int GameApp::run()
{
    if (!setUp(true))
        return 2;
    if (!m_options.headless)
    {
        std::cerr << "gearhaul: no window in this build yet; running headless\n";
        m_options.headless = true;
    }
    if (!m_options.script.empty())
    {
        m_script = std::make_unique<ScriptRunner>(m_engine, *m_types, ScriptRunner::Hooks{});
        if (std::string error = m_script->load(m_options.script); !error.empty())
        {
            std::cerr << error << "\n";
            return 2;
        }
    }
    const std::string boot = m_reader->sceneAt(0);
    try
    {
        m_engine.scenes().loadSceneNow(boot);
    }
    catch (const std::exception& e)
    {
        std::cerr << "gearhaul: " << e.what() << "\n";
        return 2;
    }
    if (m_options.truck > 0 && m_hooks.chooseTruck)
        m_hooks.chooseTruck(m_engine, m_options.truck);
    runFrames();
    return m_engine.exitCode();
}

void GameApp::runFrames()
{
    const std::string next = nextSceneAfterBoot();
    long limit = m_options.frames;
    if (limit < 0 && !m_script)
        limit = kHeadlessTourFrames;
    for (long frame = 0; !m_engine.quitRequested() && (limit < 0 || frame < limit); ++frame)
    {
        if (frame == 1 && !next.empty() && m_engine.activeScene().name() == m_reader->sceneAt(0))
            m_engine.scenes().loadScene(next);
        if (m_script)
            m_script->beforeFrame();
        if (m_engine.quitRequested())
            break;
        m_engine.runFrame(Time::kHeadlessFrame);
    }
    if (m_script && !m_script->finished() && !m_engine.quitRequested())
    {
        std::cerr << m_options.script << ": the frame limit came before the end of the script\n";
        m_engine.quit(1);
    }
}

} // namespace gh
