#include "GameplayFixture.h"
#include "gameplay/PracticeCollider.h"
#include "gameplay/PracticeStartCollider.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/internal/AudioSourceAccess.h"
#include "platform/core/Time.h"

#include <algorithm>

namespace
{

// A practice circuit laid out on the x axis: the lap line at x = 20, the checkpoint at x = -20 and the
// truck waiting between them, clear of both. The lap label and the payout sound live on their own objects.
struct PracticeTest : GameplayFixture
{
    static constexpr glm::vec3 kAway{0, 0, 0};

    gh::Handle<gh::SceneObject> lapText;
    gh::AudioSource* moneySound = nullptr;
    gh::SceneObject* line = nullptr;
    PracticeCollider* lap = nullptr;
    gh::SceneObject* checkpoint = nullptr;

    void SetUp() override
    {
        GameplayFixture::SetUp();
        buildCircuit();
    }

    /// A fresh lap line, checkpoint, label and sound (the last ones go), with the truck waiting between.
    void buildCircuit()
    {
        for (gh::SceneObject* old : {line, checkpoint, lapText.get(), moneySound ? &moneySound->object() : nullptr})
            if (old)
                old->destroy();
        lapText = label("LapText");
        moneySound = &make("MoneySound")->addComponent<gh::AudioSource>();
        line = &triggerBox("LapLine", {20, 0, 0}, {2, 4, 14});
        lap = &line->addComponent<PracticeCollider>();
        lap->LapText = gh::handleOf(lapText->getComponent<gh::Label>());
        lap->moneySound = gh::handleOf(moneySound);
        line->setActive(true);
        checkpoint = &triggerBox("Checkpoint", {-20, 0, 0}, {2, 4, 14});
        checkpoint->addComponent<PracticeStartCollider>().startCollider = gh::Handle<gh::SceneObject>(line);
        checkpoint->setActive(true);
        place(*truck, kAway);
        step(1);
    }

    void step(int n) { frames(n, gh::Time::kFixedStep); }
    /// The truck drives into a trigger and out of it again, as over the line on the road.
    void pass(const gh::SceneObject* where)
    {
        place(*truck, where->transform().position());
        step(2);
        place(*truck, kAway);
        step(2);
    }
    float lapNum() const { return working<float>(*lap, "PracticeCollider", "lapNum"); }
};

TEST_F(PracticeTest, LineCheckpointLineCheckpointLinePays200SavedAtEachPayout)
{
    storeGold(40);
    TotalScoreOpenWorld::totalScoreOpenWorld = 40;
    EXPECT_EQ(textOf(lapText), "Lap: 1");
    EXPECT_EQ(lapNum(), 0.0f);
    struct Step
    {
        bool lapLine; // the lap line, else the checkpoint
        const char* label;
        int gold; // the running total, and the saved gold with no total-score display in the level
        bool lineActive;
    };
    const Step steps[] = {
        {true, "Lap: 1", 40, false},                                // lap 1 starts, unpaid
        {false, "Lap: 1", 40, true},                                // the checkpoint re-arms the line
        {true, "Lap: 2", 140, false},                               // lap 1 done
        {false, "Lap: 2", 140, true}, {true, "Lap: 3", 240, false}, // lap 2 done
    };
    for (const Step& s : steps)
    {
        SCOPED_TRACE("step " + std::to_string(&s - steps));
        pass(s.lapLine ? line : checkpoint);
        EXPECT_EQ(textOf(lapText), s.label);
        EXPECT_EQ(TotalScoreOpenWorld::totalScoreOpenWorld, s.gold);
        EXPECT_EQ(storedGold(), s.gold);
        EXPECT_EQ(line->activeSelf(), s.lineActive);
    }
    EXPECT_EQ(lapNum(), 3.0f);
    EXPECT_EQ(gh::AudioSourceAccess::playCount(*moneySound), 2);
}

TEST_F(PracticeTest, ALapCountsOnlyOnceTheCheckpointHasBeenPassed)
{
    struct Row
    {
        const char* stops; // L the lap line, C the checkpoint, in the order the truck passes them
        float lapNum;
        int paid;
        bool lineActive;
    };
    const Row rows[] = {
        {"L", 1, 0, false},       // the first crossing starts lap 1 and pays nothing
        {"LL", 1, 0, false},      // straight back over the line: it is inactive
        {"LCL", 2, 100, false},   // one lap
        {"LCCCL", 2, 100, false}, // the checkpoint over and over re-arms the line once
        {"LCLL", 2, 100, false},  // after a paid lap the line waits for the checkpoint again
        {"CL", 1, 0, false},      // the checkpoint before the first crossing changes nothing
        {"LC", 1, 0, true},       // armed, waiting for the truck
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.stops);
        buildCircuit();
        TotalScoreOpenWorld::totalScoreOpenWorld = 500;
        for (const char* c = row.stops; *c; ++c)
            pass(*c == 'L' ? line : checkpoint);
        EXPECT_EQ(lapNum(), row.lapNum);
        EXPECT_EQ(textOf(lapText), "Lap: " + std::to_string(static_cast<int>(std::max(row.lapNum, 1.0f))));
        EXPECT_EQ(TotalScoreOpenWorld::totalScoreOpenWorld, 500 + row.paid);
        EXPECT_EQ(gh::AudioSourceAccess::playCount(*moneySound), row.paid / PracticeCollider::kLapPay);
        EXPECT_EQ(line->activeSelf(), row.lineActive);
    }
}

// Contacts handed to the components one after another, as one physics step reports several at once.
TEST_F(PracticeTest, OnlyThePlayersTruckCountsAndOneStepOfContactsCountsOnce)
{
    gh::SceneObject* lowercasePlayer = make("Other truck").get();
    lowercasePlayer->setTag("player");
    struct Row
    {
        std::vector<gh::SceneObject*> atLine;       // contacts with the armed line, in one step
        std::vector<gh::SceneObject*> atCheckpoint; // then contacts with the checkpoint
        float lapNum;
        bool lineActive;
    };
    const auto rows = [&]
    {
        return std::vector<Row>{
            {{wheelLeft, wheelRight}, {}, 1, false},     // two colliders of one truck: one crossing
            {{truck, truck}, {}, 1, false},              // the same collider twice: one crossing
            {{crate}, {}, 0, true},                      // an untagged collider does not count
            {{lowercasePlayer}, {}, 0, true},            // the tag must match exactly
            {{crate, wheelLeft}, {}, 1, false},          // the crate first does not use the line up
            {{truck}, {crate}, 1, false},                // only the player passes the checkpoint
            {{truck}, {lowercasePlayer}, 1, false},      //
            {{truck}, {wheelLeft, wheelRight}, 1, true}, // a part of the truck does
        };
    };
    for (const Row& row : rows())
    {
        SCOPED_TRACE("row with " + std::to_string(row.atLine.size()) + " contacts");
        buildCircuit();
        TotalScoreOpenWorld::totalScoreOpenWorld = 0;
        lap->onTriggerEnter(*truck); // lap 1 started
        line->setActive(true);       // and re-armed, so the row's contacts would pay
        for (gh::SceneObject* contact : row.atLine)
            lap->onTriggerEnter(*contact);
        for (gh::SceneObject* contact : row.atCheckpoint)
            checkpoint->getComponent<PracticeStartCollider>()->onTriggerEnter(*contact);
        EXPECT_EQ(lapNum(), 1 + row.lapNum);
        EXPECT_EQ(TotalScoreOpenWorld::totalScoreOpenWorld, static_cast<int>(row.lapNum) * PracticeCollider::kLapPay);
        EXPECT_EQ(gh::AudioSourceAccess::playCount(*moneySound), static_cast<int>(row.lapNum));
        EXPECT_EQ(line->activeSelf(), row.lineActive);
    }
}

// The truck drives over the line and through the checkpoint, then backs up through both: the line has no
// direction, so the backward crossing completes the lap.
TEST_F(PracticeTest, ADrivenTruckCountsTheLineInEitherDirection)
{
    place(*truck, {30, 0, 0});
    step(1);
    truck->getComponent<gh::RigidBody>()->setVelocity({-10, 0, 0});
    step(300); // 60 m: over the line at x = 20, through the checkpoint at x = -20
    EXPECT_EQ(lapNum(), 1.0f);
    EXPECT_TRUE(line->activeSelf());
    truck->getComponent<gh::RigidBody>()->setVelocity({10, 0, 0});
    step(300); // back through the checkpoint and over the line
    EXPECT_EQ(lapNum(), 2.0f);
    EXPECT_EQ(textOf(lapText), "Lap: 2");
    EXPECT_EQ(TotalScoreOpenWorld::totalScoreOpenWorld, 100);
    EXPECT_EQ(gh::AudioSourceAccess::playCount(*moneySound), 1);
}

} // namespace
