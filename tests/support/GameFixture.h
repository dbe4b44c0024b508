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

#include <cmath>
#include <condition_variable>
#include <filesystem>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>
#include <unistd.h>

// Builds an empty scene of any name, so that loads by name can be followed. The build list is the game's
// own; a gated source holds each asynchronous build at its steps until the test opens the gate.
class EmptyScenes : public gh::SceneSource
{
public:
    std::vector<std::string> list{"Boot",  "Menu",  "OpenWorld", "Slalom", "Race1", "Race2",
                                  "Race3", "Race4", "Race5",     "Race6",  "Race7", "Race8"};
    bool gated = false;

    std::string sceneAt(int i) const override
    {
        return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<size_t>(i)] : "";
    }
    int indexOf(const std::string& name) const override
    {
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i] == name)
                return static_cast<int>(i);
        return -1;
    }
    std::unique_ptr<gh::Scene> build(gh::Engine& engine, const std::string& name,
                                     const std::function<void(float)>& progress) override
    {
        for (int step = 1; gated && step <= 4; ++step)
        {
            std::unique_lock lock(m_mutex);
            m_cv.wait(lock, [this] { return m_tickets > 0; });
            --m_tickets;
            progress(step / 4.0f);
        }
        return std::make_unique<gh::Scene>(engine, name, indexOf(name));
    }
    /// Lets a gated build take one more step.
    void open()
    {
        std::lock_guard lock(m_mutex);
        ++m_tickets;
        m_cv.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    int m_tickets = 0;
};

// A level's surroundings built in the test: a preference store in a scratch folder, a save store, a main
// camera, and helpers to make plain objects and labels. Statics start from their process values.
struct GameFixture : ::testing::Test
{
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("gh_game_" + std::to_string(::getpid()) + "_" +
                                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    gh::Engine engine;
    std::shared_ptr<gh::PreferenceStore> prefs;
    std::shared_ptr<EmptyScenes> scenes = std::make_shared<EmptyScenes>();
    gh::Camera* camera = nullptr;

    void SetUp() override
    {
        engine.log().setEcho(false);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        std::string error;
        prefs = gh::PreferenceStore::open(dir.string(), engine.log(), error);
        ASSERT_TRUE(prefs) << error;
        engine.setService(prefs);
        engine.setService(std::make_shared<gh::QualitySettings>());
        engine.scenes().setSource(scenes);
        engine.scenes().loadSceneNow("Level");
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
        for (int i = 0; i < 8; ++i)
            scenes->open(); // a gated build still waiting ends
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
    /// Runs frames of 1/60 s until `seconds` of frame time have passed.
    void play(float seconds)
    {
        const int n = static_cast<int>(std::lround(seconds * 60.0f));
        frames(n);
    }
    /// Runs frames (letting a loader thread work between them) until `name` is the active scene.
    bool frameUntilScene(const std::string& name, int maxFrames = 300)
    {
        for (int i = 0; i < maxFrames && engine.activeScene().name() != name; ++i)
        {
            frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return engine.activeScene().name() == name;
    }
    // Seventeen truck objects, all inactive, wired into a manager's truck fields.
    template <typename Manager> std::vector<gh::SceneObject*> trucksFor(Manager& manager, bool active = false)
    {
        std::vector<gh::SceneObject*> out;
        for (auto* field : manager.trucks())
        {
            *field = make("truck", active);
            out.push_back(field->get());
        }
        return out;
    }
};
