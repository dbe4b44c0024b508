// Automation scripts: every line is parsed, then the commands run against a small headless stage (a
// canvas with a label, a slider and a button, a truck with a sound, a hidden object) for a few frames, with the game's
// type tables registered so that its types and statics can be named. The stage holds no game component: their
// operations need the scenes they are made for, which the e2e scripts cover. A bad script must be
// refused or stop with status 1 or 2; it must never crash. Statics a script sets are put back after it.

#include "app/GameSetup.h"
#include "content/ContentAssets.h"
#include "fuzz/FuzzScratch.h"
#include "platform/app/PlatformTypes.h"
#include "platform/app/ScriptRunner.h"
#include "platform/app/internal/ScriptRunnerAccess.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/input/Axes.h"
#include "platform/reflect/AssetRegistry.h"
#include "platform/reflect/SceneFileReader.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/ui/FingerActions.h"
#include "platform/ui/UiSystem.h"

#include <memory>
#include <vector>

namespace
{
constexpr int kFrames = 12;

constexpr const char* kStage = R"({ "scene": "Stage", "objects": [
  { "id": "canvas", "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
    { "id": "gold", "name": "Gold label", "components": [ { "type": "RectTransform", "size": [200, 40] },
      { "type": "Label", "text": "Gold: 0" } ] },
    { "id": "slider", "name": "Volume", "components": [ { "type": "RectTransform", "size": [200, 20] },
      { "type": "Slider" } ] },
    { "id": "button", "name": "Hide", "components": [ { "type": "RectTransform", "size": [80, 40],
      "anchoredPosition": [300, 0] }, { "type": "Image" },
      { "type": "Button", "onClick": { "target": "#truck", "call": "AudioSource.Play" } } ] } ] },
  { "id": "truck", "name": "Truck", "tag": "Player", "position": [0, 1, 0],
    "components": [ { "type": "AudioSource" } ] },
  { "id": "pump", "name": "Gas station", "position": [20, 0, 5], "active": false }
] })";

struct Game
{
    std::shared_ptr<gh::TypeRegistry> types = std::make_shared<gh::TypeRegistry>();
    std::shared_ptr<gh::AssetRegistry> assets;
    std::shared_ptr<gh::SceneFileReader> reader;
    // Every static of every registered type as the game starts, put back before each script.
    std::vector<std::pair<const gh::StaticInfo*, gh::Json>> statics;
};
Game* game = nullptr;

gh::ScriptRunner::Hooks hooks(gh::Engine& engine)
{
    gh::ScriptRunner::Hooks h;
    h.tap = [](gh::SceneObject& o) { (void)gh::tap(o); };
    h.press = [](gh::SceneObject& o) { (void)gh::press(o); };
    h.release = [](gh::SceneObject& o) { (void)gh::release(o); };
    h.escape = [&engine] { engine.quit(0); };
    h.readPref = [](const std::string& key) -> std::optional<std::string>
    {
        if (key == "Controller")
            return "1";
        return std::nullopt;
    };
    return h;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    game = new Game;
    const auto folder = gh::fuzz::mirrorAssets();
    gh::fuzz::writeFile(folder / "scenes" / "Stage.json", kStage);
    game->assets = std::make_shared<gh::AssetRegistry>(folder.string());
    game->reader = std::make_shared<gh::SceneFileReader>(*game->types, *game->assets);
    gh::registerPlatformTypes(*game->types, *game->assets, *game->reader, contentAssets());
    gameHooks().registerTypes(*game->types);
    game->reader->loadBuildList();
    for (const gh::TypeInfo* type : game->types->all())
        for (const gh::StaticInfo& s : type->statics)
            game->statics.emplace_back(&s, s.get());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    for (const auto& [info, value] : game->statics)
        if (!info->set(value))
            gh::fuzz::fail("the static " + info->name + " does not take back its own value");
    gh::Engine engine;
    engine.log().setEcho(false);
    engine.setService(game->types);
    engine.setService(game->assets);
    engine.setService(game->reader);
    engine.setService(std::make_shared<gh::Axes>());
    auto ui = std::make_shared<gh::UiSystem>(engine);
    engine.setService(ui);
    engine.addSystem(*ui);
    engine.scenes().setSource(game->reader);
    engine.scenes().loadSceneNow("Stage");

    gh::ScriptRunner runner(engine, *game->types, hooks(engine));
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (!gh::ScriptRunnerAccess::loadText(runner, text, "fuzz.script").empty())
        return 0;
    for (int frame = 0; frame < kFrames && !engine.quitRequested(); ++frame)
    {
        runner.beforeFrame();
        if (!engine.quitRequested())
            engine.runFrame(1.0f / 60.0f);
    }
    if (engine.quitRequested() && engine.exitCode() != 0 && engine.exitCode() != 1 && engine.exitCode() != 2)
        gh::fuzz::fail("a script ended with status " + std::to_string(engine.exitCode()));
    engine.scenes().unloadAll();
    engine.removeSystem(*ui);
    return 0;
}
