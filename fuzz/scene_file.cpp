// Scene and prefab files as the game and `gearhaul validate` load them: the input is written as a scene
// file and as a prefab in a copy of the asset folder, then built with the game's own type tables (the
// game's registration, as the executable does it). A bad file must fail with SceneLoadError, which names
// the file, object and field; any other exception would escape the scene manager and end the game.
// Building needs no GL context: the validator builds the same way, before any window opens.

#include "app/GameSetup.h"
#include "content/ContentAssets.h"
#include "fuzz/FuzzScratch.h"
#include "platform/app/PlatformTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/input/Axes.h"
#include "platform/reflect/AssetRegistry.h"
#include "platform/reflect/SceneFileReader.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/render/RenderTypes.h"

#include <memory>

namespace
{
// The prefab input is instanced by this scene, the way shipped scenes use prefabs.
constexpr const char* kPrefabScene = R"({ "scene": "FuzzPrefab", "objects": [ { "id": "instance",
    "prefab": "fuzz/input", "position": [1, 2, 3] } ] })";

// What GameApp sets up for `gearhaul validate`: the type tables and the assets (the built-in sounds are made
// once, shipped materials stay cached) live for the run; the reader, which keeps the prefabs it has read,
// is made afresh for each load, so that nothing read from one input is kept for the next.
struct Game
{
    gh::Engine engine;
    std::shared_ptr<gh::TypeRegistry> types = std::make_shared<gh::TypeRegistry>();
    std::shared_ptr<gh::AssetRegistry> assets;
};
Game* game = nullptr;

std::shared_ptr<gh::SceneFileReader> makeReader()
{
    auto reader = std::make_shared<gh::SceneFileReader>(*game->types, *game->assets);
    // The scene sections registerPlatformTypes adds.
    gh::registerRenderSections(*reader);
    reader->loadBuildList();
    game->engine.setService(reader);
    return reader;
}

template <typename Load> void expectLoadOrError(Load load)
{
    try
    {
        load();
    }
    catch (const gh::SceneLoadError&)
    {
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const auto folder = gh::fuzz::mirrorAssets();
    gh::fuzz::writeFile(folder / "scenes" / "FuzzPrefab.json", kPrefabScene);
    game = new Game;
    game->assets = std::make_shared<gh::AssetRegistry>(folder.string());
    game->engine.log().setEcho(false);
    game->engine.setService(game->types);
    game->engine.setService(game->assets);
    game->engine.setService(std::make_shared<gh::Axes>());
    gh::SceneFileReader reader(*game->types, *game->assets);
    gh::registerPlatformTypes(*game->types, *game->assets, reader, contentAssets());
    gameHooks().registerTypes(*game->types);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::filesystem::path folder = game->assets->directory();
    gh::fuzz::writeFile(folder / "scenes" / "Fuzz.json", data, size);
    gh::fuzz::writeFile(folder / "prefabs" / "fuzz" / "input.json", data, size);
    gh::Engine& engine = game->engine;
    expectLoadOrError([&] { (void)makeReader()->build(engine, "Fuzz", {}); });
    {
        auto reader = makeReader();
        expectLoadOrError([&] { (void)reader->build(engine, "FuzzPrefab", {}); });
        // As a running game instances a prefab into its scene.
        gh::Scene live(engine, "Live");
        expectLoadOrError([&] { (void)reader->instantiate(live, "fuzz/input"); });
    }
    return 0;
}
