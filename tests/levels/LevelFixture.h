/*
 * Gives a level test a running engine without real game scenes. SetUp opens the preference store,
 * registers the services and the scene source, then loads a scene named "Level" holding a
 * SaveManager and a tagged camera. A test adds its own managers and objects to the active scene
 * and moves time on with frames(). The truck flags and the quality setting are statics that
 * outlive the engine, so SetUp resets them for each test.
 */
#pragma once

#include "menu/MenuScene.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneSource.h"
#include "platform/render/Camera.h"
#include "platform/render/QualitySettings.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/ui/Label.h"
#include "progress/Helper.h"
#include "progress/SaveManager.h"
#include "progress/SaveState.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

// Builds an empty scene of any name, so that loads by name can be followed.
class EmptyScenes : public gh::SceneSource
{
public:
    // Lookups by index find nothing, so a test has to load its scenes by name.
    std::string sceneAt(int) const override { return ""; }
    int indexOf(const std::string&) const override { return -1; }
    std::unique_ptr<gh::Scene> build(gh::Engine& engine, const std::string& name,
                                     const std::function<void(float)>&) override
    {
        return std::make_unique<gh::Scene>(engine, name);
    }
};

// A level's surroundings built in the test: a preference store in a scratch folder, a save store, a main
// camera, and helpers to make plain objects and labels. Statics start from their process values.
struct LevelFixture : ::testing::Test
{
    // The process id and the test name keep the folders of tests running side by side apart.
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("gh_level_" + std::to_string(::getpid()) + "_" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    gh::Engine engine;
    std::shared_ptr<gh::PreferenceStore> prefs;
    gh::Camera* camera = nullptr;

    void SetUp() override
    {
        engine.log().setEcho(false);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        std::string error;
        prefs = gh::PreferenceStore::open(dir.string(), engine.log(), error);
        ASSERT_TRUE(prefs) << error;
        // The services and the scene source go in before the first load, so whatever that scene
        // holds can find them.
        engine.setService(prefs);
        engine.setService(std::make_shared<gh::QualitySettings>());
        engine.scenes().setSource(std::make_shared<EmptyScenes>());
        engine.scenes().loadSceneNow("Level");
        // Set before the SaveManager exists, so a record it handles at start-up already uses this
        // phrase.
        Helper::setKeyPhrase("580217#?kpx");
        engine.activeScene().createObject("SaveManager").addComponent<SaveManager>();
        auto& cam = engine.activeScene().createObject("Main Camera");
        cam.setTag("MainCamera");
        camera = &cam.addComponent<gh::Camera>();
        SaveState::settingsbutton = 1;
        for (bool* flag : MenuScene::truckFlags())
            *flag = false;
        engine.time().setTimeScale(1.0f);
    }
    void TearDown() override
    {
        // Scenes go first, while the store is still held, and the folder goes last.
        engine.scenes().unloadAll();
        prefs.reset();
        std::filesystem::remove_all(dir);
    }

    gh::Handle<gh::SceneObject> make(const std::string& name, bool active = true)
    {
        auto& o = engine.activeScene().createObject(name);
        o.setActive(active);
        return gh::Handle<gh::SceneObject>(&o);
    }
    gh::Handle<gh::SceneObject> label(const std::string& name)
    {
        auto handle = make(name);
        handle->addComponent<gh::Label>();
        return handle;
    }
    static std::string textOf(const gh::Handle<gh::SceneObject>& o) { return o->getComponent<gh::Label>()->text; }
    void frames(int n, float seconds = 1.0f / 60.0f)
    {
        for (int i = 0; i < n; ++i)
            engine.runFrame(seconds);
    }
    // Seventeen truck objects, all inactive, wired into a manager's truck fields.
    template <typename Manager> std::vector<gh::SceneObject*> trucksFor(Manager& manager, bool active = false)
    {
        std::vector<gh::SceneObject*> out;
        // Call this before the manager's first frame, since start-up is when the trucks are
        // switched. Entry i of the result is truck i + 1.
        for (auto* field : manager.trucks())
        {
            *field = make("truck", active);
            out.push_back(field->get());
        }
        return out;
    }
};
