#include "GameplayFixture.h"
#include "gameplay/CountdownSlalom.h"
#include "gameplay/SlalomFinish.h"
#include "gameplay/SlalomObstacles.h"
#include "gameplay/SlalomWall.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/internal/AudioSourceAccess.h"

#include <functional>

namespace
{

// A slalom built in the test: the clock with its labels, picture, start display, barrier and lose panel;
// a finish per course (trigger boxes far apart on the x axis) sharing one finish panel; gates and
// obstacles made on demand. Frames are 0.25 s, exact in binary, so the clocks' sums are exact.
struct SlalomTest : GameplayFixture
{
    static constexpr float kFrame = 0.25f;

    gh::Handle<gh::SceneObject> clockLabel, startLabel, clockPicture, startClock, barrier, losePanel;
    gh::Handle<gh::SceneObject> finishPanel, finishTotal, finishScore, scoreLabel;
    gh::Handle<gh::SceneObject> finishes[3];
    CountdownSlalom* clock = nullptr;
    gh::AudioSource* gateSound = nullptr;
    gh::AudioSource* wrongSound = nullptr;
    float nextX = 20.0f; // where the next gate or obstacle stands

    void SetUp() override
    {
        GameplayFixture::SetUp();
        MenuScene::shortLap = MenuScene::mediumLap = MenuScene::longLap = false;
        CountdownSlalom::totalTime = 0.0f;
        CountdownSlalom::runOver = false;
        gateSound = &make("GateSound")->addComponent<gh::AudioSource>();
        wrongSound = &make("WrongSound")->addComponent<gh::AudioSource>();
        clockLabel = label("ClockText");
        startLabel = label("StartText");
        clockPicture = make("Clock");
        startClock = make("StartClock");
        barrier = make("PereteStart");
        losePanel = make("LosePanel");
        finishPanel = make("FinishPanel");
        finishTotal = label("FinishTotal");
        finishScore = label("FinishScore");
        scoreLabel = label("LevelScore");
        for (int i = 0; i < 3; ++i)
        {
            gh::SceneObject& f = triggerBox("Finish" + std::to_string(i), {100.0f * (i + 1), 0, 0}, {2, 4, 20});
            auto& finish = f.addComponent<SlalomFinish>();
            finish.FinishPanel = finishPanel;
            finish.totalScoreText = finishTotal;
            finish.levelScoreText = finishScore;
            f.setActive(true);
            finishes[i] = gh::Handle<gh::SceneObject>(&f);
        }
        newClock();
    }
    void TearDown() override
    {
        MenuScene::shortLap = MenuScene::mediumLap = MenuScene::longLap = false;
        CountdownSlalom::runOver = false;
        GameplayFixture::TearDown();
    }

    /// A fresh clock wired as in the slalom scene (it starts with the next frame), the previous one gone;
    /// the scene's objects back as the scene creates them, time running and the truck out of every trigger.
    CountdownSlalom& newClock()
    {
        if (clock)
        {
            clock->object().setActive(false);
            clock->object().destroy();
        }
        for (const auto& shown : {clockLabel, clockPicture, startClock, barrier, finishes[0], finishes[1], finishes[2]})
            shown->setActive(true);
        losePanel->setActive(false);
        finishPanel->setActive(false);
        engine.time().setTimeScale(1.0f);
        place(*truck, {0, 50, 0});
        auto& o = engine.activeScene().createObject("SlalomClock");
        clock = &o.addComponent<CountdownSlalom>();
        clock->clockText = gh::handleOf(clockLabel->getComponent<gh::Label>());
        clock->startText = gh::handleOf(startLabel->getComponent<gh::Label>());
        clock->CountDownTimerText = clockLabel;
        clock->clock = clockPicture;
        clock->startClock = startClock;
        clock->pereteStart = barrier;
        clock->losePanel = losePanel;
        clock->finishShort = finishes[0];
        clock->finishMedium = finishes[1];
        clock->finishLong = finishes[2];
        return *clock;
    }

    /// A gate (or, with `obstacle`, an obstacle) at the next free place along a line beside the finishes.
    gh::SceneObject& gate(bool obstacle = false)
    {
        gh::SceneObject& o = triggerBox(obstacle ? "Obstacle" : "Gate", {nextX, 0, 40}, {2, 4, 6});
        nextX += 10.0f;
        if (obstacle)
        {
            auto& c = o.addComponent<SlalomObstacles>();
            c.wrongSound = gh::handleOf(wrongSound);
            c.levelScoreText = scoreLabel;
        }
        else
        {
            auto& c = o.addComponent<SlalomWall>();
            c.coinSound = gh::handleOf(gateSound);
            c.levelScoreText = scoreLabel;
        }
        o.setActive(true);
        return o;
    }
    /// Starts the short course and lets the start countdown end.
    void startShortRun()
    {
        MenuScene::shortLap = true;
        frames(17, kFrame);
        ASSERT_FALSE(barrier->activeSelf());
    }
    /// Puts the truck into an object's trigger and runs one frame (its physics steps deliver the entry).
    void driveInto(const gh::SceneObject& target)
    {
        place(*truck, target.transform().position());
        frames(1, kFrame);
    }
    void driveAway()
    {
        place(*truck, {0, 50, 0});
        frames(1, kFrame);
    }
    int storedLevel1Gold() const
    {
        const auto entry = prefs->getString(SaveManager::kSaveKey);
        return entry ? Helper::Deserialize<SaveState>(Helper::Decrypt(*entry)).level1Gold : 0;
    }
};

TEST_F(SlalomTest, TheCourseFlagsChooseTheTimeAndTheFinish)
{
    struct Row
    {
        bool shortLap, mediumLap, longLap;
        float time;
        const char* clockText;
        bool shown[3];
    };
    const Row rows[] = {
        {true, false, false, 70.0f, "1 : 10", {true, false, false}},
        {false, true, false, 110.0f, "1 : 50", {false, true, false}},
        {false, false, true, 150.0f, "2 : 30", {false, false, true}},
        {true, false, true, 70.0f, "1 : 10", {true, false, false}},  // the flags are tested in order
        {false, true, true, 110.0f, "1 : 50", {false, true, false}}, // likewise
        {false, false, false, 33.0f, "0 : 33", {true, true, true}},  // no course: time and finishes untouched
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE("row " + std::to_string(&row - rows));
        MenuScene::shortLap = row.shortLap;
        MenuScene::mediumLap = row.mediumLap;
        MenuScene::longLap = row.longLap;
        CountdownSlalom::totalTime = 33.0f;
        newClock();
        losePanel->setActive(true);
        frames(1, kFrame);
        EXPECT_FLOAT_EQ(CountdownSlalom::totalTime, row.time) << "the clock stands during the start countdown";
        EXPECT_EQ(textOf(clockLabel), row.clockText);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(finishes[i]->activeSelf(), row.shown[i]) << "finish " << i;
        EXPECT_FALSE(losePanel->activeSelf());
    }
}

TEST_F(SlalomTest, TheShortCourseClockHoldsOneTenForTheFourStartSeconds)
{
    MenuScene::shortLap = true;
    struct Row
    {
        float at; // seconds since the scene started
        const char* digit;
        const char* clockText;
        bool barrier; // the start barrier and the start display are in place
    };
    const Row rows[] = {
        {0.25f, "3", "1 : 10", true},   {1.0f, "3", "1 : 10", true},   {1.25f, "2", "1 : 10", true},
        {2.25f, "1", "1 : 10", true},   {3.25f, "0", "1 : 10", true},  {4.0f, "0", "1 : 10", true},
        {4.25f, "0", "1 : 9", false}, // the start: the barrier goes and the clock counts in the same frame
        {14.25f, "0", "0 : 59", false}, {64.25f, "0", "0 : 9", false},
    };
    float played = 0.0f;
    for (const Row& row : rows)
    {
        SCOPED_TRACE("at " + std::to_string(row.at) + " s");
        const int n = static_cast<int>(std::lround((row.at - played) / kFrame));
        frames(n, kFrame);
        played = row.at;
        EXPECT_EQ(textOf(startLabel), row.digit);
        EXPECT_EQ(textOf(clockLabel), row.clockText);
        EXPECT_EQ(barrier->activeSelf(), row.barrier);
        EXPECT_EQ(startClock->activeSelf(), row.barrier);
        EXPECT_EQ(working<bool>(*clock, "CountdownSlalom", "start"), !row.barrier);
    }
}

TEST_F(SlalomTest, ThePauseHoldsTheStartCountdownAndTheBarrier)
{
    MenuScene::shortLap = true;
    frames(8, kFrame); // 2 s
    engine.time().setTimeScale(0.0f);
    frames(40, kFrame);
    EXPECT_EQ(textOf(startLabel), "2");
    EXPECT_TRUE(barrier->activeSelf());
    EXPECT_FLOAT_EQ(CountdownSlalom::totalTime, 70.0f);
    engine.time().setTimeScale(1.0f);
    frames(8, kFrame);
    EXPECT_TRUE(barrier->activeSelf()) << "4 s of game time, not yet below 0";
    frames(1, kFrame);
    EXPECT_FALSE(barrier->activeSelf());
}

TEST_F(SlalomTest, TheRunIsLostInTheFrameInWhichLessThanOneSecondIsLeft)
{
    startShortRun();
    int frame = 0;
    while (CountdownSlalom::totalTime >= 1.0f && frame < 400)
    {
        ASSERT_TRUE(clockLabel->activeSelf());
        ASSERT_TRUE(clockPicture->activeSelf());
        ASSERT_FALSE(losePanel->activeSelf());
        ASSERT_EQ(engine.time().timeScale(), 1.0f);
        frames(1, kFrame);
        ++frame;
    }
    // 70 s less the frame in which the run started, to 0.75 s left.
    EXPECT_EQ(frame, 276);
    EXPECT_FLOAT_EQ(CountdownSlalom::totalTime, 0.75f);
    EXPECT_FALSE(clockLabel->activeSelf());
    EXPECT_FALSE(clockPicture->activeSelf());
    EXPECT_TRUE(losePanel->activeSelf());
    EXPECT_EQ(engine.time().timeScale(), 0.0f);
    EXPECT_TRUE(CountdownSlalom::runOver);
    frames(10, kFrame);
    EXPECT_FLOAT_EQ(CountdownSlalom::totalTime, 0.75f);
    EXPECT_TRUE(losePanel->activeSelf());
}

TEST_F(SlalomTest, GatesAndObstaclesScoreAndTheFinishPaysTheScoreIntoTheSavedGold)
{
    struct Row
    {
        int gates, obstacles, gold;
        int score; // also the record's slalom score
        int total;
    };
    const Row rows[] = {
        {3, 1, 100, 35, 135}, // three gates and an obstacle
        {0, 2, 100, -20, 80}, // two obstacles and no gate lower the gold
        {0, 0, 50, 0, 50},    // a clean run without gates pays nothing
        {1, 3, 0, -15, -15},  // the gold can go below zero
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE("row " + std::to_string(&row - rows));
        storeGold(row.gold);
        TotalScoreOpenWorld::totalScoreOpenWorld = row.gold;
        ScoringSystem::levelScore = 0;
        newClock();
        MenuScene::shortLap = true;
        scoreLabel->getComponent<gh::Label>()->text = "0"; // as the slalom manager sets it
        frames(1, kFrame);
        const int gateSounds = gh::AudioSourceAccess::playCount(*gateSound);
        const int wrongSounds = gh::AudioSourceAccess::playCount(*wrongSound);
        std::vector<gh::Handle<gh::SceneObject>> passed;
        for (int i = 0; i < row.gates + row.obstacles; ++i)
        {
            gh::SceneObject& g = gate(i >= row.gates);
            passed.emplace_back(&g);
            driveInto(g);
        }
        for (const auto& g : passed)
            EXPECT_FALSE(g->activeSelf()) << "a passed gate or touched obstacle vanishes";
        EXPECT_EQ(gh::AudioSourceAccess::playCount(*gateSound) - gateSounds, row.gates);
        EXPECT_EQ(gh::AudioSourceAccess::playCount(*wrongSound) - wrongSounds, row.obstacles);
        EXPECT_EQ(textOf(scoreLabel), std::to_string(row.score));
        EXPECT_EQ(ScoringSystem::levelScore, row.score);
        driveInto(*finishes[0]);
        EXPECT_TRUE(finishPanel->activeSelf());
        EXPECT_EQ(engine.time().timeScale(), 0.0f);
        EXPECT_EQ(TotalScoreOpenWorld::totalScoreOpenWorld, row.total);
        EXPECT_EQ(textOf(finishTotal), std::to_string(row.total));
        EXPECT_EQ(textOf(finishScore), std::to_string(row.score));
        EXPECT_EQ(ScoringSystem::levelScore, 0);
        // Saved as the player's gold by the finish itself: nothing else in this scene saves.
        EXPECT_EQ(storedGold(), row.total);
        EXPECT_EQ(storedLevel1Gold(), row.score);
    }
}

TEST_F(SlalomTest, AGateOrAnObstacleCountsItsFirstContactOnly)
{
    gh::SceneObject* otherPlayer = make("Trailer").get();
    otherPlayer->setTag("Player");
    struct Row
    {
        bool obstacle;
        std::vector<gh::SceneObject*> contacts; // all before the object is gone
        int score;
    };
    const Row rows[] = {
        {false, {truck}, 15},                     // a gate passed
        {false, {truck, truck}, 15},              // entered twice in one step: counted once
        {false, {wheelLeft, wheelRight}, 15},     // two colliders of the truck
        {false, {crate, truck}, 15},              // an untagged body first does not use the gate up
        {false, {crate}, 0},                      // nor does it score
        {true, {truck}, -10},                     // an obstacle touched
        {true, {truck, otherPlayer, truck}, -10}, // three contacts in one step: one penalty
        {true, {crate}, 0},                       // an untagged body costs nothing
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE("row " + std::to_string(&row - rows));
        ScoringSystem::levelScore = 0;
        gh::SceneObject& g = gate(row.obstacle);
        const int sounds = gh::AudioSourceAccess::playCount(*(row.obstacle ? wrongSound : gateSound));
        frames(1, kFrame);
        for (gh::SceneObject* contact : row.contacts)
        {
            if (row.obstacle)
                g.getComponent<SlalomObstacles>()->onTriggerEnter(*contact);
            else
                g.getComponent<SlalomWall>()->onTriggerEnter(*contact);
        }
        EXPECT_EQ(ScoringSystem::levelScore, row.score);
        EXPECT_EQ(gh::AudioSourceAccess::playCount(*(row.obstacle ? wrongSound : gateSound)) - sounds,
                  row.score != 0 ? 1 : 0);
        EXPECT_EQ(g.activeSelf(), row.score == 0);
    }
}

// The run ends once. Each row starts a short run with 20 points and 100 gold, plays a sequence, and
// checks which panels show, what was paid and whether the clock stood.
TEST_F(SlalomTest, TheOutcomeOfARunIsLatched)
{
    struct Row
    {
        const char* what;
        std::function<void(SlalomTest&)> play;
        bool finishShown, loseShown;
        int total;
        float timeScale; // after the sequence
    };
    const Row rows[] = {
        {"the finish in the frame in which the clock would fall below one second",
         [](SlalomTest& t)
         {
             CountdownSlalom::totalTime = 1.1f;
             t.driveInto(*t.finishes[0]);
         },
         true, false, 120, 0.0f},
        {"the loss, then time let run again and the finish reached",
         [](SlalomTest& t)
         {
             CountdownSlalom::totalTime = 1.1f;
             t.frames(1, kFrame);
             t.engine.time().setTimeScale(1.0f);
             t.driveInto(*t.finishes[0]);
         },
         false, true, 100, 1.0f}, // as a restart from the lose panel: the lost clock leaves time running
        {"the finish entered a second time",
         [](SlalomTest& t)
         {
             t.driveInto(*t.finishes[0]);
             t.engine.time().setTimeScale(1.0f);
             t.driveAway();
             t.driveInto(*t.finishes[0]);
         },
         true, false, 120, 1.0f},
        {"another finish entered after the first",
         [](SlalomTest& t)
         {
             t.driveInto(*t.finishes[0]);
             t.finishes[1]->getComponent<SlalomFinish>()->onTriggerEnter(*t.truck);
         },
         true, false, 120, 0.0f},
        {"time let run after the finish until the clock would have run out",
         [](SlalomTest& t)
         {
             t.driveInto(*t.finishes[0]);
             t.engine.time().setTimeScale(1.0f);
             t.driveAway();
             t.frames(300, kFrame);
         },
         true, false, 120, 1.0f},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        storeGold(100);
        TotalScoreOpenWorld::totalScoreOpenWorld = 100;
        newClock();
        startShortRun();
        for (auto& f : finishes)
            f->setActive(true); // a second finish to reach
        ScoringSystem::levelScore = 20;
        const float before = CountdownSlalom::totalTime;
        row.play(*this);
        EXPECT_EQ(finishPanel->activeSelf(), row.finishShown);
        EXPECT_EQ(losePanel->activeSelf(), row.loseShown);
        EXPECT_EQ(TotalScoreOpenWorld::totalScoreOpenWorld, row.total);
        EXPECT_EQ(storedGold(), row.total);
        EXPECT_EQ(engine.time().timeScale(), row.timeScale);
        if (row.finishShown)
        {
            EXPECT_EQ(textOf(finishTotal), "120");
            EXPECT_LE(CountdownSlalom::totalTime, before);
            EXPECT_GE(CountdownSlalom::totalTime, 1.0f) << "the clock stands from the finish on";
        }
    }
}

} // namespace
