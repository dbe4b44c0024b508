/*
 * Checks how the finish and start triggers switch objects on and off when something enters them.
 * Entries are made by calling onTriggerEnter directly, so no colliders take part, and outcomes are
 * read from activeSelf. The handles must be set before start or awake runs, since those put the
 * panels and the two lines into their first state.
 */
#include "levels/FinishObjCollider.h"
#include "levels/StartCollider.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

#include <gtest/gtest.h>

namespace
{

struct RaceTriggerFixture : ::testing::Test
{
    gh::Engine engine;
    // Members are initialised in declaration order, so engine must stay above scene, and scene
    // above the objects made from it.
    gh::Scene& scene = engine.activeScene();
    gh::SceneObject& win = scene.createObject("win");
    gh::SceneObject& lose = scene.createObject("lose");
    gh::SceneObject& music = scene.createObject("music");
    gh::SceneObject& player = scene.createObject("player");
    gh::SceneObject& playerBody = scene.createObject("body");
    gh::SceneObject& opponent = scene.createObject("opponent");
    gh::SceneObject& opponentBody = scene.createObject("opponent body");
    gh::SceneObject& crate = scene.createObject("crate");
    FinishObjCollider* finish = nullptr;

    void SetUp() override
    {
        player.setTag("Player");
        playerBody.setParent(&player);
        opponentBody.setParent(&opponent);
        // A repeated SetUp adds another finish and leaves the earlier ones in the scene; the tests
        // enter only the newest, which the finish pointer holds.
        auto& f = scene.createObject("finish").addComponent<FinishObjCollider>();
        f.winPanelLong = gh::Handle<gh::SceneObject>(&win);
        f.losePanel = gh::Handle<gh::SceneObject>(&lose);
        f.raceMusic = gh::Handle<gh::SceneObject>(&music);
        f.opponent = gh::Handle<gh::SceneObject>(&opponent);
        finish = &f;
        engine.runFrame(1.0f / 60.0f); // start hides both panels
    }
};

TEST_F(RaceTriggerFixture, WhoEntersFirstDecidesAndTheFirstOutcomeStands)
{
    struct Case
    {
        std::vector<gh::SceneObject*> arrivals;
        bool winShown;
        bool loseShown;
    };
    // Rows: arrivals at the finish in order; the panels shown afterwards.
    const auto rows = [this]
    {
        // Most arrivals are child bodies, which must count as the truck they hang from; the last
        // row enters the root objects themselves. In the second row the opponent's entry decides
        // the result, but the lose panel is due only once the player arrives too.
        return std::vector<Case>{
            {{&playerBody}, true, false},
            {{&opponentBody, &playerBody}, false, true},
            {{&playerBody, &opponentBody, &playerBody}, true, false},
            {{&playerBody, &playerBody}, true, false},
            {{&crate, &playerBody}, true, false},
            {{&opponent, &crate, &player}, false, true},
        };
    };
    for (const Case& row : rows())
    {
        SetUp(); // a fresh finish in this fixture's scene
        for (gh::SceneObject* arrival : row.arrivals)
            finish->onTriggerEnter(*arrival);
        EXPECT_EQ(win.activeSelf(), row.winShown);
        EXPECT_EQ(lose.activeSelf(), row.loseShown);
        EXPECT_FALSE(music.activeSelf());
        // Switched on again because the row's finish turned it off; left off, the next row's music
        // check would pass even if its finish did nothing.
        music.setActive(true);
    }
}

TEST_F(RaceTriggerFixture, PanelsStartHiddenAndMusicPlaysUntilAFinish)
{
    EXPECT_FALSE(win.activeSelf());
    EXPECT_FALSE(lose.activeSelf());
    finish->onTriggerEnter(opponentBody);
    EXPECT_TRUE(music.activeSelf()) << "the opponent finishing alone leaves the music on";
    EXPECT_FALSE(lose.activeSelf());
}

TEST(StartTrigger, PlayerPassingSwapsStartForFinish)
{
    gh::Engine engine;
    gh::Scene& scene = engine.activeScene();
    auto& startObject = scene.createObject("start");
    auto& finishObject = scene.createObject("finish line");
    auto& player = scene.createObject("player");
    player.setTag("Player");
    auto& other = scene.createObject("other");
    // The start is turned off and the finish line left on, the reverse of what awake sets, so the
    // two checks after awake prove that it did the work.
    startObject.setActive(false);
    auto& trigger = scene.createObject("trigger").addComponent<StartCollider>();
    trigger.start = gh::Handle<gh::SceneObject>(&startObject);
    trigger.finnish = gh::Handle<gh::SceneObject>(&finishObject);
    trigger.awake(); // as when the scene loads with the fields set
    EXPECT_TRUE(startObject.activeSelf());
    EXPECT_FALSE(finishObject.activeSelf());
    trigger.onTriggerEnter(other);
    EXPECT_TRUE(startObject.activeSelf()) << "other vehicles are ignored";
    trigger.onTriggerEnter(player);
    EXPECT_FALSE(startObject.activeSelf());
    EXPECT_TRUE(finishObject.activeSelf());
}

} // namespace
