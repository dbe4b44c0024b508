#include "app/GameSetup.h"

#include "ads/AdsTypes.h"
#include "content/ContentAssets.h"
#include "driving/DrivingTypes.h"
#include "gameplay/GameplayTypes.h"
#include "levels/LevelsTypes.h"
#include "levels/OpenWorldManager.h"
#include "menu/MenuScene.h"
#include "menu/MenuTypes.h"
#include "platform/app/Validator.h"
#include "platform/core/Scene.h"
#include "platform/reflect/SceneFileReader.h"
#include "platform/reflect/TypeRegistry.h"
#include "progress/ProgressTypes.h"
#include "progress/SaveState.h"

const char* gameVersion()
{
    return GEARHAUL_VERSION;
}

gh::NumberOption truckOption()
{
    return {{"--truck", 1, 17, true},
            "--truck N           drive truck N (1 to 17, default 1) in a level started with --scene"};
}

gh::GameHooks gameHooks()
{
    gh::GameHooks hooks;
    hooks.version = gameVersion();
    hooks.assets = contentAssets();
    hooks.bootScenes = {"Menu", "ProvingGround"};
    hooks.registerTypes = [](gh::TypeRegistry& types)
    {
        registerProgressTypes(types);
        registerDrivingTypes(types);
        registerMenuTypes(types);
        registerGameplayTypes(types);
        registerLevelsTypes(types);
        registerAdsTypes(types);
    };
    // The loading screens reach the open world at build index 2 and races 1 to 4 at indices 4 to 7.
    hooks.addChecks = [](gh::Validator& validator)
    {
        validator.addCheck(
            [](gh::Engine&, gh::SceneFileReader& reader) -> std::string
            {
                const std::pair<int, const char*> required[] = {
                    {2, "OpenWorld"}, {4, "Race1"}, {5, "Race2"}, {6, "Race3"}, {7, "Race4"}};
                for (const auto& [index, name] : required)
                    if (reader.sceneAt(index) != name)
                        return "build list: index " + std::to_string(index) + " must hold \"" + name + "\", holds \"" +
                               reader.sceneAt(index) + "\"";
                return "";
            });
        validator.addCheck(
            [](gh::Engine& engine, gh::SceneFileReader& reader) -> std::string
            {
                auto scene = reader.build(engine, reader.sceneAt(2), {});
                return scene->findComponent<OpenWorldManager>(true) ? ""
                                                                    : "build list: index 2 holds no OpenWorldManager";
            });
    };
    // As the showroom does when it shows truck N: its number, and exactly its flag. No number: the run's
    // current truck, which is truck 1 in a new run.
    hooks.applyChoice = [](gh::Engine&, int truck)
    {
        if (truck <= 0)
            truck = SaveState::truckNum + 1;
        SaveState::truckNum = truck - 1;
        MenuScene::setTruckFlag(truck);
        // A slalom started directly runs the short course unless a course was launched already.
        if (!MenuScene::shortLap && !MenuScene::mediumLap && !MenuScene::longLap)
            MenuScene::shortLap = true;
    };
    return hooks;
}
