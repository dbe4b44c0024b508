/*
 * Checks in which frame a scene is swapped and what survives it: loads by name, objects kept
 * across a load, loads that fail and loads built in the background. Each test starts in scene "A"
 * from an in-memory source, asks for another scene and steps the engine by hand, so the frame of
 * the swap is known. One test also shares a gate with the loader thread: it gives a ticket, the
 * build takes it and reports one step, and a frame is run before the next ticket.
 */
#include "Recorder.h"
#include "platform/core/AsyncLoad.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneSource.h"
#include "platform/core/Threads.h"
#include "platform/core/internal/AsyncLoadAccess.h"

#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>

namespace
{
constexpr float kSceneLoadFrame = 1.0f / 60.0f;

// Scenes "A", "B", "C" each hold one object named after the scene. A build can be held at a gate so a
// test sees the progress of an asynchronous load step by step.
class FakeSource : public gh::SceneSource
{
public:
    std::vector<std::string> list{"A", "B", "C"};
    bool gated = false;

    std::string sceneAt(int i) const override { return i >= 0 && i < 3 ? list[i] : ""; }
    int indexOf(const std::string& name) const override
    {
        for (int i = 0; i < 3; ++i)
            if (list[i] == name)
                return i;
        return -1;
    }
    std::unique_ptr<gh::Scene> build(gh::Engine& engine, const std::string& name,
                                     const std::function<void(float)>& progress) override
    {
        // The missing-scene test looks for the end of this message in the log, so the two texts
        // must stay in step.
        if (indexOf(name) < 0)
            throw gh::SceneLoadError("scenes/" + name + ".json: scene '" + name + "' not found");
        auto scene = std::make_unique<gh::Scene>(engine, name, indexOf(name));
        for (int step = 1; step <= 4; ++step)
        {
            // Waiting comes before reporting, so each ticket releases one report: 0.25, 0.5, 0.75,
            // then 1.0.
            waitAtGate();
            progress(step / 4.0f);
        }
        scene->createObject(name).addComponent<Counter>();
        return scene;
    }
    // Lets the loader thread take one more step.
    void open()
    {
        std::lock_guard lock(m_mutex);
        // Tickets are counted, so one given before the loader thread reaches the gate is not lost.
        ++m_tickets;
        m_cv.notify_all();
    }

private:
    void waitAtGate()
    {
        // Read without the mutex, so a test must set it before it asks for the load. It has to be
        // off for the load in SetUp, which would otherwise wait for a ticket nobody gives.
        if (!gated)
            return;
        std::unique_lock lock(m_mutex);
        m_cv.wait(lock, [this] { return m_tickets > 0; });
        --m_tickets;
    }
    std::mutex m_mutex;
    std::condition_variable m_cv;
    int m_tickets = 0;
};

// Every test begins with "A" active and the log's echo off.
struct SceneLoadFixture : ::testing::Test
{
    gh::Engine engine;
    std::shared_ptr<FakeSource> source = std::make_shared<FakeSource>();
    void SetUp() override
    {
        engine.log().setEcho(false);
        engine.scenes().setSource(source);
        engine.scenes().loadSceneNow("A");
    }
};

TEST_F(SceneLoadFixture, LoadByNameTakesEffectAtEndOfFrame)
{
    class Loader : public gh::Component
    {
    public:
        bool sawOldSceneAfterRequest = false;
        void update() override
        {
            engine().scenes().loadScene("B");
            sawOldSceneAfterRequest = engine().activeScene().name() == "A";
        }
    };
    auto& loader = engine.activeScene().createObject("loader").addComponent<Loader>();
    // The component dies with its scene, so the plain reference can't be used after the frame; the
    // handle can still be asked whether its target exists.
    gh::Handle<Loader> handle(&loader);
    engine.runFrame(kSceneLoadFrame);
    EXPECT_FALSE(handle) << "the old scene's objects are gone";
    EXPECT_EQ(engine.activeScene().name(), "B");
    EXPECT_NE(engine.findObject("B"), nullptr);
    // The swap came at the end of the frame and no frame has run since, so the level time is still
    // exactly zero.
    EXPECT_FLOAT_EQ(engine.time().timeSinceLevelLoad(), 0.0f);
}

TEST_F(SceneLoadFixture, ObjectsMarkedToSurviveMoveToThePersistentScene)
{
    auto& kept = engine.activeScene().createObject("kept");
    kept.keepOnLoad();
    auto& counter = kept.addComponent<Counter>();
    engine.runFrame(kSceneLoadFrame);
    engine.scenes().loadScene("B");
    engine.runFrame(kSceneLoadFrame);
    engine.runFrame(kSceneLoadFrame);
    // The same address is expected: the object is moved to the other scene, not copied, so
    // references to it stay valid.
    EXPECT_EQ(engine.findObject("kept"), &kept);
    EXPECT_EQ(&kept.scene(), &engine.scenes().persistentScene());
    // One update before the request, one in the frame that ends with the swap and one after it
    // make 3.
    EXPECT_EQ(counter.updates, 3) << "it keeps running after the load";
}

TEST_F(SceneLoadFixture, MissingSceneIsAClearError)
{
    engine.scenes().loadScene("Nowhere");
    engine.runFrame(kSceneLoadFrame);
    // The request itself reports nothing; the failure shows once the frame has run, and "A" stays
    // active.
    EXPECT_TRUE(engine.quitRequested());
    EXPECT_EQ(engine.exitCode(), 2);
    EXPECT_EQ(engine.log().count("scene 'Nowhere' not found"), 1);
    EXPECT_EQ(engine.activeScene().name(), "A");
}

TEST_F(SceneLoadFixture, AsyncLoadRisesHoldsAtExactlyPointNineAndSwapsOnlyWhenAllowed)
{
    if (!gh::kThreadsBuilt)
        GTEST_SKIP() << "a build without threads loads in slices (SlicedLoadTest)";
    source->gated = true;
    auto load = engine.scenes().loadSceneAsync(2);
    load->setAllowSceneActivation(false);
    // The value before the first ticket is kept too, so the first step must already raise it.
    std::vector<float> seen{load->progress()};
    for (int step = 0; step < 4; ++step)
    {
        source->open();
        // Wait (bounded) for the loader thread to report the step.
        for (int spin = 0; spin < 2000 && load->progress() == seen.back(); ++spin)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // The frame runs with the loader thread held at the gate, or finished after the fourth
        // ticket.
        engine.runFrame(kSceneLoadFrame);
        seen.push_back(load->progress());
    }
    for (size_t i = 1; i < seen.size(); ++i)
        EXPECT_GT(seen[i], seen[i - 1]) << "progress rises at step " << i;
    for (int i = 0; i < 5; ++i)
    {
        engine.runFrame(kSceneLoadFrame);
        EXPECT_EQ(load->progress(), 0.9f) << "held at exactly 0.9";
        EXPECT_FALSE(load->isDone());
        EXPECT_EQ(engine.activeScene().name(), "A");
    }
    load->setAllowSceneActivation(true);
    engine.runFrame(kSceneLoadFrame);
    EXPECT_TRUE(load->isDone());
    EXPECT_EQ(load->progress(), 1.0f);
    EXPECT_EQ(engine.activeScene().name(), "C");
    EXPECT_EQ(engine.activeScene().buildIndex(), 2);
}

// A system with work to do on the incoming scene holds the swap, progress at 0.9, even once activation is
// allowed; it is given the built, still dormant scene each frame until it is done.
TEST_F(SceneLoadFixture, ASystemPreparingTheIncomingSceneHoldsTheSwapUntilItIsDone)
{
    struct Preparer : gh::EngineSystem
    {
        int slicesLeft = 3;
        std::vector<std::string> seen;
        bool prepareIncoming(gh::Engine&, gh::Scene& scene) override
        {
            seen.push_back(scene.name() + (scene.live() ? " live" : " dormant"));
            // From 3 the count goes 2, 1, 0, so the calls answer false, false, true and the swap
            // falls in the third frame.
            return --slicesLeft <= 0;
        }
    } preparer;
    engine.addSystem(preparer);
    auto load = engine.scenes().loadSceneAsync(1);
    // Without this wait the speed of the loader thread would decide which frame first offers the
    // scene to the system.
    gh::AsyncLoadAccess::waitUntilBuilt(*load);
    for (int frame = 0; frame < 2; ++frame)
    {
        engine.runFrame(kSceneLoadFrame);
        EXPECT_EQ(load->progress(), 0.9f) << "frame " << frame;
        EXPECT_EQ(engine.activeScene().name(), "A") << "frame " << frame;
    }
    engine.runFrame(kSceneLoadFrame);
    EXPECT_EQ(engine.activeScene().name(), "B") << "the third slice finished the work";
    EXPECT_TRUE(load->isDone());
    engine.runFrame(kSceneLoadFrame);
    // Four frames have run but only three calls are expected: the frame after the swap must add
    // none.
    EXPECT_EQ(preparer.seen, std::vector<std::string>(3, "B dormant")) << "asked only while the scene waited";
    // The system is a local and dies before the fixture's engine, so it has to be taken out first.
    engine.removeSystem(preparer);
}

TEST_F(SceneLoadFixture, AsyncLoadOfMissingIndexFails)
{
    // Index 7 is beyond the three scenes. The load must be done at once, without a frame in
    // between.
    auto load = engine.scenes().loadSceneAsync(7);
    EXPECT_TRUE(load->isDone());
    EXPECT_EQ(engine.exitCode(), 2);
}

} // namespace
