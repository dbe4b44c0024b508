#include "app/GameSetup.h"
#include "platform/app/GameApp.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Scene.h"
#include "platform/reflect/AssetRegistry.h"
#include "platform/render/Texture.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>

namespace
{

const char* const kBuiltInSounds[] = {"sounds/engine", "sounds/skid", "sounds/collision",
                                      "sounds/coin",   "sounds/bell", "sounds/music"};

struct StartUp : ::testing::Test
{
    std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("gh_start_" + std::to_string(::getpid()) + "_" +
                                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    gh::Options options;

    StartUp()
    {
        options.headless = true;
        options.dataDir = data.string();
        options.assetDir = GEARHAUL_SOURCE_DIR "/assets";
    }
    ~StartUp() override { std::filesystem::remove_all(data); }

    // How many samples of each built-in sound the game has made so far.
    static std::vector<size_t> made(gh::GameApp& app)
    {
        std::vector<size_t> counts;
        for (const char* name : kBuiltInSounds)
            counts.push_back(app.engine().service<gh::AssetRegistry>()->get<gh::AudioClip>(name)->samplesMade());
        return counts;
    }
};

TEST_F(StartUp, ValidatingEveryScenePlaysNothingAndSynthesisesNothing)
{
    gh::GameApp app(options, gameHooks());
    ASSERT_EQ(app.validate(), 0);
    EXPECT_EQ(made(app), std::vector<size_t>(std::size(kBuiltInSounds), 0u));
}

TEST_F(StartUp, TheMenusFirstFrameMakesOnlyTheStartOfWhatItPlays)
{
    // Frame 1 asks for the menu, which is built at its end; frame 3 is the menu's first.
    options.frames = 3;
    gh::GameApp app(options, gameHooks());
    ASSERT_EQ(app.run(), 0);
    ASSERT_EQ(app.engine().activeScene().name(), "Menu");
    for (const size_t count : made(app))
        EXPECT_LE(count, 2048u) << "a block or two of a sound at most";
    // Nothing draws headless, so the textures painted by code stay unpainted (the menu's rims are some).
    auto& assets = *app.engine().service<gh::AssetRegistry>();
    for (const char* name : {"textures/rim1", "textures/rim6", "textures/checker"})
    {
        const auto texture = assets.get<gh::Texture>(name);
        ASSERT_TRUE(texture) << name;
        EXPECT_FALSE(texture->pixelsMade()) << name;
        EXPECT_EQ(texture->pixels().size(), static_cast<size_t>(texture->width()) * texture->height() * 4) << name;
    }
}

// The game's own entry hands its app to the loop, which owns it from then on; the exit status still comes back.
TEST_F(StartUp, AnAppHandedToTheLoopPlaysAndReturnsItsExitStatus)
{
    struct Case
    {
        const char* what;
        const char* script; // nullptr: none, three frames instead
        int status;
    };
    const Case cases[] = {
        {"three frames", nullptr, 0},
        {"a script whose expectation fails", "expect scene NoSuchScene within 0.1\n", 1},
        {"a script that cannot be read", "", 2},
    };
    std::filesystem::create_directories(data);
    for (const Case& c : cases)
    {
        gh::Options run = options;
        if (!c.script)
            run.frames = 3;
        else if (*c.script)
        {
            run.script = (data / "run.script").string();
            std::ofstream(run.script) << c.script;
        }
        else
            run.script = (data / "missing.script").string();
        EXPECT_EQ(gh::GameApp::run(std::make_unique<gh::GameApp>(run, gameHooks())), c.status) << c.what;
    }
}

} // namespace
