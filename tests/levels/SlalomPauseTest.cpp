#include "gameplay/CountdownSlalom.h"
#include "gameplay/SlalomFinish.h"
#include "levels/SlalomManager.h"
#include "tests/support/GameFixture.h"

namespace
{

using SlalomPauseTest = GameFixture;

// Opening and closing the pause panel lets time run again only while the run is on: after a finish or a
// loss the game stays frozen, so the clock cannot count on and the truck cannot drive on.
TEST_F(SlalomPauseTest, ThePausePanelDoesNotRestartTimeAfterTheRunHasEnded)
{
    enum class End
    {
        None,
        Finish,
        Loss
    };
    struct Row
    {
        End end;
        float timeScale; // after opening and closing the pause panel
    };
    const Row rows[] = {{End::None, 1.0f}, {End::Finish, 0.0f}, {End::Loss, 0.0f}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE("run ended by " + std::to_string(static_cast<int>(row.end)));
        engine.time().setTimeScale(1.0f);
        MenuScene::shortLap = true;
        auto pausePanel = make("PausePanel");
        auto finishPanel = make("FinishPanel");
        auto losePanel = make("LosePanel");
        auto player = make("Truck");
        player->setTag("Player");
        auto& manager = engine.activeScene().createObject("SlalomManager").addComponent<SlalomManager>();
        manager.pauseMenu = pausePanel;
        auto& clock = engine.activeScene().createObject("SlalomClock").addComponent<CountdownSlalom>();
        clock.losePanel = losePanel;
        auto& finish = engine.activeScene().createObject("Finish").addComponent<SlalomFinish>();
        finish.FinishPanel = finishPanel;
        clock.finishShort = gh::Handle<gh::SceneObject>(&finish.object());
        frames(300); // past the start countdown
        if (row.end == End::Finish)
            finish.onTriggerEnter(*player);
        if (row.end == End::Loss)
        {
            CountdownSlalom::totalTime = 1.01f;
            frames(1);
            ASSERT_TRUE(losePanel->activeSelf());
        }
        const float left = CountdownSlalom::totalTime;

        manager.TogglePauseMenu();
        EXPECT_TRUE(pausePanel->activeSelf());
        EXPECT_EQ(engine.time().timeScale(), 0.0f);
        manager.TogglePauseMenu();
        EXPECT_FALSE(pausePanel->activeSelf());
        EXPECT_EQ(engine.time().timeScale(), row.timeScale);
        frames(60);
        if (row.end != End::None)
        {
            EXPECT_FLOAT_EQ(CountdownSlalom::totalTime, left) << "the clock stands";
        }
        EXPECT_EQ(losePanel->activeSelf(), row.end == End::Loss);
        EXPECT_EQ(finishPanel->activeSelf(), row.end == End::Finish);

        for (gh::SceneObject* o : {&manager.object(), &clock.object(), &finish.object()})
            o->destroy();
        frames(1);
    }
    MenuScene::shortLap = false;
    CountdownSlalom::runOver = false;
}

} // namespace
