/*
 * Sets up an engine that can turn a JSON document into a running scene. The constructor fills one
 * type registry and one asset registry, which the scene reader and the engine's services share,
 * then makes the reader the engine's scene source. After that, load() builds and activates a scene
 * and renderersUnder() gathers what it draws.
 */
#pragma once

// A scene built from JSON with every type of the game and the game's own assets (meshes, materials,
// prefabs), for tests of scenery components.
#include "ads/AdsTypes.h"
#include "content/ContentAssets.h"
#include "driving/DrivingTypes.h"
#include "gameplay/GameplayTypes.h"
#include "levels/LevelsTypes.h"
#include "menu/MenuTypes.h"
#include "platform/app/PlatformTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/internal/SceneManagerAccess.h"
#include "platform/input/Axes.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/reflect/AssetRegistry.h"
#include "platform/reflect/SceneFileReader.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/render/MeshRenderer.h"
#include "progress/ProgressTypes.h"

#include <gtest/gtest.h>
#include <vector>

// GoogleTest constructs a new fixture for each test, so the engine and registries start fresh
// every time.
struct WorldScene : ::testing::Test
{
    gh::PhysicsSystem physics; // outlives the engine, which still calls it at shutdown
    gh::Engine engine;
    std::shared_ptr<gh::TypeRegistry> types = std::make_shared<gh::TypeRegistry>();
    std::shared_ptr<gh::AssetRegistry> assets = std::make_shared<gh::AssetRegistry>(GEARHAUL_SOURCE_DIR "/assets");
    // Built from the two registries above, so it must stay declared after them: members are
    // initialised in declaration order.
    std::shared_ptr<gh::SceneFileReader> reader = std::make_shared<gh::SceneFileReader>(*types, *assets);

    WorldScene()
    {
        engine.log().setEcho(false);
        engine.setService(types);
        engine.setService(assets);
        engine.setService(reader);
        engine.setService(std::make_shared<gh::Axes>());
        // These calls fill the same registry the reader was built with; a module whose types a
        // test scene names in JSON needs its call here, before load().
        gh::registerPlatformTypes(*types, *assets, *reader, contentAssets());
        registerProgressTypes(*types);
        registerDrivingTypes(*types);
        registerMenuTypes(*types);
        registerGameplayTypes(*types);
        registerLevelsTypes(*types);
        registerAdsTypes(*types);
        reader->loadBuildList();
        engine.scenes().setSource(reader);
        engine.addSystem(physics);
    }

    // The returned scene has already been through one frame of 1/60 s.
    gh::Scene& load(const gh::Json& document)
    {
        gh::SceneManagerAccess::activate(engine.scenes(), reader->buildFromJson(engine, document, "scenes/Test.json"));
        engine.runFrame(1.0f / 60.0f); // the starts run
        return engine.activeScene();
    }

    // The mesh renderers that draw under `root` (itself included).
    static std::vector<gh::MeshRenderer*> renderersUnder(gh::SceneObject& root)
    {
        // Depth first, parents before children. An object without a mesh is skipped but its
        // children are still searched: a drawing root, an empty child and a drawing grandchild
        // give two entries.
        std::vector<gh::MeshRenderer*> out;
        if (auto* r = root.getComponent<gh::MeshRenderer>(); r && r->mesh)
            out.push_back(r);
        for (gh::SceneObject* child : root.children())
            for (gh::MeshRenderer* r : renderersUnder(*child))
                out.push_back(r);
        return out;
    }
};
