/*
 * Checks when destroyed objects and components really go, and what happens to delayed calls and
 * step functions tied to them. destroy marks its target, which lasts until runFrame ends; then the
 * disable and destroy hooks run and handles to it turn false. Recorder entries in a journal show
 * the order of those hooks, and counters show how often scheduled work ran.
 */
#include "Recorder.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/internal/EngineAccess.h"

#include <functional>
#include <gtest/gtest.h>

namespace
{
using Journal = std::vector<std::string>;
constexpr float kDestructionFrame = 1.0f / 60.0f;

TEST(Destruction, CarriedOutAtEndOfFrameAndHandlesGoMissing)
{
    Journal journal; // outlives the engine, whose shutdown still writes to it
    gh::Engine engine;
    auto& parent = engine.activeScene().createObject("parent");
    auto& child = engine.activeScene().createObject("child");
    child.setParent(&parent);
    auto& recorder = child.addComponent<Recorder>(journal, "c");
    gh::Handle<gh::SceneObject> parentHandle(&parent);
    gh::Handle<Recorder> componentHandle(&recorder);
    // A full frame first, so the recorder is up and running before anything is destroyed.
    engine.runFrame(kDestructionFrame);

    bool destroyedInUpdate = false;
    class Destroyer : public gh::Component
    {
    public:
        gh::SceneObject* target = nullptr;
        bool* flag = nullptr;
        void update() override
        {
            // Requested in the middle of a frame's updates; removing the object right here would
            // pull it away while the engine is still updating.
            target->destroy();
            *flag = true;
        }
    };
    auto& destroyer = engine.activeScene().createObject("destroyer").addComponent<Destroyer>();
    destroyer.target = &parent;
    destroyer.flag = &destroyedInUpdate;
    journal.clear();
    engine.runFrame(kDestructionFrame);

    ASSERT_TRUE(destroyedInUpdate);
    EXPECT_FALSE(parentHandle);
    EXPECT_FALSE(componentHandle);
    EXPECT_EQ(engine.findObject("parent"), nullptr);
    EXPECT_EQ(engine.findObject("child"), nullptr);
    // Children go with their parent; hooks stop at the request and the end of the frame disables and destroys.
    const Journal tail(journal.end() - 2, journal.end());
    EXPECT_EQ(tail, (Journal{"c:disable", "c:destroy"}));
}

TEST(Destruction, HandleStaysValidUntilEndOfFrame)
{
    gh::Engine engine;
    auto& o = engine.activeScene().createObject("o");
    gh::Handle<gh::SceneObject> h(&o);
    o.destroy();
    EXPECT_TRUE(h) << "the object exists until the frame ends";
    EXPECT_TRUE(h->destroyRequested());
    engine.runFrame(kDestructionFrame);
    EXPECT_FALSE(h);
}

TEST(Destruction, ComponentAloneLeavesItsObject)
{
    Journal journal; // outlives the engine, whose shutdown still writes to it
    gh::Engine engine;
    auto& o = engine.activeScene().createObject("o");
    auto& r = o.addComponent<Recorder>(journal, "r");
    gh::Handle<Recorder> h(&r);
    engine.runFrame(kDestructionFrame);
    r.destroy();
    // getComponent stops finding the component at once, though the handle turns false after the
    // next frame.
    EXPECT_EQ(o.getComponent<Recorder>(), nullptr);
    engine.runFrame(kDestructionFrame);
    EXPECT_FALSE(h);
    EXPECT_TRUE(o.components().empty());
    EXPECT_NE(engine.findObject("o"), nullptr);
}

// A component that destroys another component or object from its own onDestroy.
class ChainDestroyer : public gh::Component
{
public:
    // Must be set before the component is destroyed, as calling an empty std::function throws.
    std::function<void()> onGone;
    void onDestroy() override { onGone(); }
};

TEST(Destruction, WhatAnOnDestroyDestroysGoesInTheSameFrame)
{
    // Each row: the first thing destroyed, then what its onDestroy destroys; both are gone after one frame.
    for (bool firstIsObject : {true, false})
        for (bool secondIsObject : {true, false})
        {
            SCOPED_TRACE(std::string(firstIsObject ? "object" : "component") + " then " +
                         (secondIsObject ? "object" : "component"));
            Journal journal;
            gh::Engine engine;
            auto& first = engine.activeScene().createObject("first");
            auto& second = engine.activeScene().createObject("second");
            auto& chain = first.addComponent<ChainDestroyer>();
            auto& victim = second.addComponent<Recorder>(journal, "v");
            gh::Handle<Recorder> victimHandle(&victim);
            gh::Handle<gh::SceneObject> secondHandle(&second);
            chain.onGone = [&] { secondIsObject ? second.destroy() : victim.destroy(); };
            engine.runFrame(kDestructionFrame);
            firstIsObject ? first.destroy() : chain.destroy();
            journal.clear();
            engine.runFrame(kDestructionFrame);
            EXPECT_FALSE(victimHandle);
            // The second object outlives the frame when just its component was destroyed.
            EXPECT_EQ(static_cast<bool>(secondHandle), !secondIsObject);
            // Guards the end() - 2 below, which needs two entries.
            ASSERT_GE(journal.size(), 2u);
            EXPECT_EQ(Journal(journal.end() - 2, journal.end()), (Journal{"v:disable", "v:destroy"}));
        }
}

TEST(Scheduling, DelayedCallsWaitWhilePausedAndDieWithTheirOwner)
{
    gh::Engine engine;
    auto& owner = engine.activeScene().createObject("owner");
    auto& c = owner.addComponent<Counter>();
    int calls = 0;
    c.callLater(0.5f, [&] { ++calls; });
    for (int i = 0; i < 20; ++i)
        engine.runFrame(kDestructionFrame);
    EXPECT_EQ(calls, 0);
    // 20 of the 30 frames that make 0.5 s have passed; the pause must not use up the remaining 10.
    engine.time().setTimeScale(0.0f);
    for (int i = 0; i < 60; ++i)
        engine.runFrame(kDestructionFrame);
    EXPECT_EQ(calls, 0) << "scaled time stands still";
    engine.time().setTimeScale(1.0f);
    // Ten more frames reach 0.5 s; two spare ones absorb rounding in the summed time.
    for (int i = 0; i < 12; ++i)
        engine.runFrame(kDestructionFrame);
    EXPECT_EQ(calls, 1);

    c.callLater(0.1f, [&] { ++calls; });
    owner.destroy();
    // The call was due after about 6 frames, so 30 would have run it had it survived its owner.
    for (int i = 0; i < 30; ++i)
        engine.runFrame(kDestructionFrame);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(gh::EngineAccess::delayedCallCount(engine), 0u);
}

// Counts its resumptions and asks to be resumed until `length` of them are done: length 4 returns
// true three times, then false. It keeps a reference to the counter, which must outlive it.
class CountingSteps : public gh::StepFunction
{
public:
    CountingSteps(int& counter, int length) : m_counter(counter), m_left(length) {}
    bool moveNext() override
    {
        ++m_counter;
        return --m_left > 0;
    }

private:
    int& m_counter;
    int m_left;
};

TEST(Scheduling, StepFunctionsResumeOncePerFrameEvenWhilePaused)
{
    gh::Engine engine;
    auto& owner = engine.activeScene().createObject("owner");
    auto& c = owner.addComponent<Counter>();
    int resumed = 0;
    // Time is stopped throughout, so resumptions can follow frames alone.
    engine.time().setTimeScale(0.0f);
    c.startStepFunction(std::make_unique<CountingSteps>(resumed, 4));
    EXPECT_EQ(resumed, 1) << "the first resumption runs at once";
    engine.runFrame(kDestructionFrame);
    engine.runFrame(kDestructionFrame);
    EXPECT_EQ(resumed, 3);
    // The first of these two frames makes the fourth and last resumption; the second must find
    // nothing left to resume.
    engine.runFrame(kDestructionFrame);
    engine.runFrame(kDestructionFrame);
    EXPECT_EQ(resumed, 4) << "ended after its last step";
    EXPECT_EQ(gh::EngineAccess::stepFunctionCount(engine), 0u);

    // 100 steps cannot run out here, so what ends the function is the deactivation. Starting it
    // accounts for the rise from 4 to 5, and the following frame adds nothing.
    c.startStepFunction(std::make_unique<CountingSteps>(resumed, 100));
    owner.setActive(false);
    engine.runFrame(kDestructionFrame);
    EXPECT_EQ(resumed, 5) << "a step function ends when its component stops being active";
    EXPECT_EQ(gh::EngineAccess::stepFunctionCount(engine), 0u);
}

} // namespace
