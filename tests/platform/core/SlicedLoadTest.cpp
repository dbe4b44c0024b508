// Asynchronous loads without threads: the build runs in slices at the start of frames, on the main thread.
#include "platform/core/AsyncLoad.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Preparable.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneSource.h"
#include "platform/core/Threads.h"
#include "platform/core/internal/AsyncLoadAccess.h"

#include <gtest/gtest.h>
#include <thread>

namespace
{
constexpr float kSlicedLoadFrame = 1.0f / 60.0f;

// Writes "tag:prepare", "tag:prepareStart" and "tag:awake" into a journal, with the thread it ran on.
class PreparedPart : public gh::Component, public gh::Preparable
{
public:
    PreparedPart(std::vector<std::string>& journal, std::string tag) : m_journal(journal), m_tag(std::move(tag)) {}
    void prepare() override { note("prepare"); }
    void prepareStart() override { note("prepareStart"); }
    void awake() override { note("awake"); }
    // Overwritten by each hook, so it tells the thread of the last one only.
    std::thread::id ranOn;

private:
    void note(const char* what)
    {
        ranOn = std::this_thread::get_id();
        m_journal.push_back(m_tag + ":" + what);
    }
    std::vector<std::string>& m_journal;
    std::string m_tag;
};

// Scenes "A" and "C" hold one object each with three prepared parts; "Gone" (index 1) is in the build list
// but has no file.
class PartsSource : public gh::SceneSource
{
public:
    // The parts hold a reference to this journal, so the source must live for as long as their
    // hooks can run.
    std::vector<std::string> journal;

    std::string sceneAt(int i) const override
    {
        static const char* const names[] = {"A", "Gone", "C"};
        return i >= 0 && i < 3 ? names[i] : "";
    }
    // "Gone" gives -1 although sceneAt(1) names it, so a load by index gets past the list and
    // fails only in build.
    int indexOf(const std::string& name) const override { return name == "A" ? 0 : name == "C" ? 2 : -1; }
    std::unique_ptr<gh::Scene> build(gh::Engine& engine, const std::string& name,
                                     const std::function<void(float)>& progress) override
    {
        if (indexOf(name) < 0)
            throw gh::SceneLoadError("scenes/" + name + ".json: scene '" + name + "' not found");
        auto scene = std::make_unique<gh::Scene>(engine, name, indexOf(name));
        gh::SceneObject& object = scene->createObject(name);
        for (const char* tag : {"p1", "p2", "p3"})
            object.addComponent<PreparedPart>(journal, tag);
        progress(1.0f);
        return scene;
    }
};

struct SlicedLoadTest : ::testing::Test
{
    gh::Engine engine;
    std::shared_ptr<PartsSource> source = std::make_shared<PartsSource>();
    void SetUp() override
    {
        engine.log().setEcho(false);
        engine.scenes().setSource(source);
        engine.scenes().loadSceneNow("A");
        // Loading "A" has already written its own parts' hooks; clearing leaves a test just those
        // of the load it asks for.
        source->journal.clear();
        engine.scenes().setThreaded(false);
        // The time limit is far out of reach, so the step count alone ends a slice and the frame
        // counts below do not depend on the machine's speed.
        engine.scenes().setSliceBudget({.seconds = 1e9, .steps = 1});
    }
};

TEST_F(SlicedLoadTest, RisesOverSeveralFramesHoldsAtExactlyPointNineAndSwapsOnlyWhenAllowed)
{
    auto load = engine.scenes().loadSceneAsync(2);
    ASSERT_TRUE(load->sliced());
    load->setAllowSceneActivation(false);
    // The value before the first frame is kept too. At one step a frame, it and the 1 + 3 + 3 = 7
    // frames make the eight entries expected below.
    std::vector<float> seen{load->progress()};
    // The bound of 100 frames ends the test if the load never gets to 0.9.
    for (int frame = 0; frame < 100 && seen.back() != 0.9f; ++frame)
    {
        engine.runFrame(kSlicedLoadFrame);
        seen.push_back(load->progress());
    }
    // The build (one step) and each part's prepare and prepareStart: a slice each.
    EXPECT_EQ(seen.size(), 8u);
    for (size_t i = 1; i < seen.size(); ++i)
        EXPECT_GT(seen[i], seen[i - 1]) << "progress rises at frame " << i;
    // All parts are prepared before the first prepareStart, and no awake has run yet: that waits
    // for the swap.
    EXPECT_EQ(source->journal, (std::vector<std::string>{"p1:prepare", "p2:prepare", "p3:prepare", "p1:prepareStart",
                                                         "p2:prepareStart", "p3:prepareStart"}));
    for (int i = 0; i < 5; ++i)
    {
        engine.runFrame(kSlicedLoadFrame);
        EXPECT_EQ(load->progress(), 0.9f) << "held at exactly 0.9";
        EXPECT_FALSE(load->isDone());
        EXPECT_EQ(engine.activeScene().name(), "A");
    }
    load->setAllowSceneActivation(true);
    engine.runFrame(kSlicedLoadFrame);
    EXPECT_TRUE(load->isDone());
    EXPECT_EQ(load->progress(), 1.0f);
    EXPECT_EQ(engine.activeScene().name(), "C");
    EXPECT_EQ(engine.activeScene().buildIndex(), 2);
    EXPECT_EQ(source->journal.back(), "p3:awake");
    const gh::SceneObject* built = engine.activeScene().findObject("C");
    ASSERT_NE(built, nullptr);
    // The awake at the swap was the last hook to set ranOn, so this checks the thread of the swap,
    // not that of the preparing.
    EXPECT_EQ(built->getComponent<PreparedPart>()->ranOn, std::this_thread::get_id());
}

TEST_F(SlicedLoadTest, ASliceTakesAsManyStepsAsItsBudgetAllows)
{
    // Rows: steps a slice may take, and the frames until the scene is built (7 steps in all).
    const struct
    {
        // With 3 steps a slice the seven go as 3 + 3 + 1, three frames; a budget of 100 is more
        // than there is to do, and one frame is enough.
        int steps;
        int frames;
    } rows[] = {{1, 7}, {3, 3}, {7, 1}, {100, 1}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE("steps " + std::to_string(row.steps));
        engine.scenes().setSliceBudget({.seconds = 1e9, .steps = row.steps});
        auto load = engine.scenes().loadSceneAsync(2);
        load->setAllowSceneActivation(false);
        int frames = 0;
        // Readiness is asked before each frame, so only frames that began with work left are
        // counted.
        for (; frames < 100 && !gh::AsyncLoadAccess::ready(*load); ++frames)
            engine.runFrame(kSlicedLoadFrame);
        EXPECT_EQ(frames, row.frames);
        // The engine is shared by the rows, so each finishes its swap before the next asks for a
        // load. From the second row on, "C" is loaded over "C".
        load->setAllowSceneActivation(true);
        engine.runFrame(kSlicedLoadFrame);
        ASSERT_TRUE(load->isDone());
    }
}

TEST_F(SlicedLoadTest, WaitingForTheLoadRunsEverySliceLeft)
{
    auto load = engine.scenes().loadSceneAsync(2);
    load->setAllowSceneActivation(false);
    // No frame is run in this test: the wait itself does the remaining slices. It must stop short
    // of the swap, which is not allowed yet.
    engine.scenes().waitForAsyncLoad();
    EXPECT_EQ(load->progress(), 0.9f);
    // Three prepare and three prepareStart entries; an awake would make it more.
    EXPECT_EQ(source->journal.size(), 6u);
}

TEST(SlicedLoadModes, AMissingSceneFailsTheSameWayWithAndWithoutThreads)
{
    // In a build without threads both rounds run sliced.
    for (const bool threaded : {gh::kThreadsBuilt, false})
    {
        SCOPED_TRACE(threaded ? "threaded" : "sliced");
        // A new engine for each round, since the exit code and the logged error of the first would
        // still be there in the second.
        gh::Engine engine;
        engine.log().setEcho(false);
        auto source = std::make_shared<PartsSource>();
        engine.scenes().setSource(source);
        engine.scenes().loadSceneNow("A");
        engine.scenes().setThreaded(threaded);
        auto load = engine.scenes().loadSceneAsync(1);
        EXPECT_EQ(load->sliced(), !threaded);
        engine.scenes().waitForAsyncLoad();
        // Waiting ends the build, but the failure is taken up only by the next frame, in both
        // modes.
        EXPECT_FALSE(load->isDone());
        engine.runFrame(kSlicedLoadFrame);
        EXPECT_TRUE(load->isDone());
        EXPECT_EQ(engine.exitCode(), 2);
        EXPECT_EQ(engine.log().count("scenes/Gone.json: scene 'Gone' not found"), 1);
        EXPECT_EQ(engine.activeScene().name(), "A");
        // A failed load must not stay behind as one in progress.
        EXPECT_FALSE(engine.scenes().asyncLoadInProgress());
    }
}

} // namespace
