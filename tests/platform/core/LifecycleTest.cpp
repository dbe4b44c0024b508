#include "Recorder.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/internal/SceneAccess.h"

#include <gtest/gtest.h>

namespace
{
using Journal = std::vector<std::string>;
constexpr float kLifecycleFrame = 1.0f / 60.0f;

// The hooks of one frame of a fresh component, with the fixed steps the frame time asks for (60 fps:
// the first frame has no fixed step yet, 0.0167 s < 0.02 s).
TEST(Lifecycle, FirstFramesRunInDocumentedOrder)
{
    Journal journal; // outlives the engine, whose shutdown still writes to it
    gh::Engine engine;
    auto& a = engine.activeScene().createObject("a");
    a.addComponent<Recorder>(journal, "a");
    EXPECT_EQ(journal, (Journal{"a:awake", "a:enable"}));
    journal.clear();
    engine.runFrame(kLifecycleFrame);
    EXPECT_EQ(journal, (Journal{"a:start", "a:update", "a:late"}));
    journal.clear();
    engine.runFrame(kLifecycleFrame);
    EXPECT_EQ(journal, (Journal{"a:fixed", "a:update", "a:late"}));
}

TEST(Lifecycle, InactiveObjectWakesOnFirstActivationOnly)
{
    Journal journal; // outlives the engine, whose shutdown still writes to it
    gh::Engine engine;
    auto& parent = engine.activeScene().createObject("parent");
    auto& child = engine.activeScene().createObject("child");
    child.setParent(&parent);
    parent.setActive(false);
    child.addComponent<Recorder>(journal, "c");
    engine.runFrame(kLifecycleFrame);
    EXPECT_TRUE(journal.empty()) << "an object under an inactive parent does not wake";
    EXPECT_FALSE(child.activeInHierarchy());

    parent.setActive(true);
    EXPECT_EQ(journal, (Journal{"c:awake", "c:enable"}));
    parent.setActive(false);
    parent.setActive(true);
    EXPECT_EQ(journal, (Journal{"c:awake", "c:enable", "c:disable", "c:enable"})) << "awake happens once";
    journal.clear();
    engine.runFrame(kLifecycleFrame);
    EXPECT_EQ(journal.front(), "c:start");
}

TEST(Lifecycle, DisabledComponentWakesButDoesNotRun)
{
    Journal journal; // outlives the engine, whose shutdown still writes to it
    gh::Engine engine;
    auto& o = engine.activeScene().createObject("o");
    o.setActive(false);
    auto& r = o.addComponent<Recorder>(journal, "r");
    r.setEnabled(false);
    o.setActive(true);
    engine.runFrame(kLifecycleFrame);
    EXPECT_EQ(journal, (Journal{"r:awake"}));
    r.setEnabled(true);
    engine.runFrame(kLifecycleFrame);
    EXPECT_EQ(journal, (Journal{"r:awake", "r:enable", "r:start", "r:fixed", "r:update", "r:late"}));
}

TEST(Lifecycle, ObjectCreatedDuringUpdateStartsNextFrame)
{
    Journal journal; // outlives the engine, whose shutdown still writes to it
    gh::Engine engine;
    auto& spawner = engine.activeScene().createObject("spawner");
    auto& r = spawner.addComponent<Recorder>(journal, "s");
    bool spawned = false;
    r.onUpdate = [&]
    {
        if (spawned)
            return;
        spawned = true;
        engine.activeScene().createObject("late").addComponent<Recorder>(journal, "n");
    };
    engine.runFrame(kLifecycleFrame);
    EXPECT_EQ(journal, (Journal{"s:awake", "s:enable", "s:start", "s:update", "n:awake", "n:enable", "s:late"}))
        << "a component made during update wakes at once but neither updates nor late-updates that frame";
    journal.clear();
    engine.runFrame(kLifecycleFrame);
    EXPECT_EQ(journal, (Journal{"n:start", "s:fixed", "n:fixed", "s:update", "n:update", "s:late", "n:late"}));
}

TEST(Lifecycle, ActivationDuringStartStartsInSameFrame)
{
    // A level manager activates the chosen truck in its start; the truck's components start that frame.
    Journal journal; // outlives the engine, whose shutdown still writes to it
    gh::Engine engine;
    auto& truck = engine.activeScene().createObject("truck");
    truck.setActive(false);
    truck.addComponent<Recorder>(journal, "truck");

    class Activator : public gh::Component
    {
    public:
        gh::SceneObject* target = nullptr;
        void start() override { target->setActive(true); }
    };
    engine.activeScene().createObject("manager").addComponent<Activator>().target = &truck;
    engine.runFrame(kLifecycleFrame);
    EXPECT_EQ(journal, (Journal{"truck:awake", "truck:enable", "truck:start", "truck:update", "truck:late"}));
}

TEST(Lifecycle, HooksNotOverriddenAreDroppedFromDispatch)
{
    gh::Engine engine;
    auto& o = engine.activeScene().createObject("o");
    o.addComponent<gh::Component>();
    o.addComponent<Counter>();
    engine.runFrame(kLifecycleFrame);
    engine.runFrame(kLifecycleFrame);
    EXPECT_EQ(gh::SceneAccess::updateListSize(engine.activeScene()), 1u);
    EXPECT_EQ(o.getComponent<Counter>()->updates, 2);
}

TEST(Lifecycle, TimeScaleZeroStopsFixedStepsNotUpdates)
{
    Journal journal; // outlives the engine, whose shutdown still writes to it
    gh::Engine engine;
    engine.activeScene().createObject("o").addComponent<Recorder>(journal, "o");
    engine.runFrame(kLifecycleFrame);
    engine.time().setTimeScale(0.0f);
    journal.clear();
    for (int i = 0; i < 10; ++i)
        engine.runFrame(kLifecycleFrame);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "o:fixed"), 0);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "o:update"), 10);
    EXPECT_FLOAT_EQ(engine.time().deltaTime(), 0.0f);
    EXPECT_GT(engine.time().unscaledDeltaTime(), 0.0f);
}

TEST(Time, FixedStepsFollowScaledTimeAndCatchUpAtMostAThird)
{
    gh::Time time;
    EXPECT_EQ(time.beginFrame(0.05f), 2); // 0.05 s: two steps, 0.01 s left
    EXPECT_EQ(time.beginFrame(0.01f), 1); // 0.02 s accumulated
    EXPECT_EQ(time.beginFrame(5.0f), 16); // capped at 0.333 s: 16 steps
    time.setTimeScale(0.5f);
    EXPECT_EQ(time.beginFrame(0.04f), 1); // 0.02 s of scaled time
    EXPECT_NEAR(time.timeSinceLevelLoad(), 0.05f + 0.01f + 0.333f + 0.02f, 1e-4f);
    time.markLevelLoaded();
    EXPECT_FLOAT_EQ(time.timeSinceLevelLoad(), 0.0f);
}

} // namespace
