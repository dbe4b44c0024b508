#include "GameplayFixture.h"
#include "gameplay/CoinsSpawn.h"
#include "gameplay/SpawnCoins.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/internal/AudioSourceAccess.h"
#include "platform/physics/SphereCollider.h"

namespace
{

struct CoinTest : GameplayFixture
{
    gh::AudioSource* coinSound = nullptr; // on an object that outlives the coins

    void SetUp() override
    {
        GameplayFixture::SetUp();
        coinSound = &make("CoinSound")->addComponent<gh::AudioSource>();
    }

    /// A coin at `position`, a trigger sphere, under `parent` when given.
    Coin& coin(glm::vec3 position = {0, 0, 0}, gh::SceneObject* parent = nullptr)
    {
        gh::SceneObject& o = engine.activeScene().createObject("Coin");
        o.setActive(false);
        if (parent)
            o.setParent(parent, false);
        o.transform().setPosition(position);
        auto& sphere = o.addComponent<gh::SphereCollider>();
        sphere.radius = 0.5f;
        sphere.isTrigger = true;
        auto& c = o.addComponent<Coin>();
        c.coinSound = gh::handleOf(coinSound);
        o.setActive(true);
        return c;
    }
};

TEST_F(CoinTest, ThreeCoinsPayIntoTheSavedGoldAtOnce)
{
    storeGold(100);
    TotalScoreOpenWorld::totalScoreOpenWorld = 100;
    ScoringSystem::levelScore = 10;
    std::vector<gh::Handle<gh::SceneObject>> coins;
    for (int i = 0; i < 3; ++i)
        coins.emplace_back(&coin().object());
    frames(1);
    for (auto& c : coins)
        c->getComponent<Coin>()->onTriggerEnter(*truck);
    // No frame has run since: the coin saved the gold itself.
    EXPECT_EQ(storedGold(), 109);
    EXPECT_EQ(TotalScoreOpenWorld::totalScoreOpenWorld, 109);
    EXPECT_EQ(ScoringSystem::levelScore, 19);
    EXPECT_TRUE(Coin::banCules);
    EXPECT_EQ(gh::AudioSourceAccess::playCount(*coinSound), 3);
    frames(1);
    for (auto& c : coins)
        EXPECT_TRUE(gone(c));
}

TEST_F(CoinTest, OnlyThePlayersTruckTakesACoinAndOnlyOnce)
{
    gh::SceneObject* lowercasePlayer = make("Other truck").get();
    lowercasePlayer->setTag("player");
    struct Row
    {
        std::vector<gh::SceneObject*> contacts; // all before the coin's object is gone
        int paid;
    };
    const Row rows[] = {
        {{truck}, 3},                   // the truck takes the coin
        {{crate}, 0},                   // an untagged collider passes through
        {{lowercasePlayer}, 0},         // the tag must match exactly
        {{truck, truck}, 3},            // touched again in the same frame: paid once
        {{wheelLeft, wheelRight}, 3},   // two colliders of one truck: paid once
        {{crate, wheelLeft, truck}, 3}, // the crate first does not use the coin up
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE("row " + std::to_string(&row - rows));
        storeGold(40);
        TotalScoreOpenWorld::totalScoreOpenWorld = 40;
        ScoringSystem::levelScore = 0;
        const int soundsBefore = gh::AudioSourceAccess::playCount(*coinSound);
        Coin& c = coin();
        gh::Handle<gh::SceneObject> handle(&c.object());
        frames(1);
        for (gh::SceneObject* contact : row.contacts)
            c.onTriggerEnter(*contact);
        frames(1);
        EXPECT_EQ(TotalScoreOpenWorld::totalScoreOpenWorld, 40 + row.paid);
        EXPECT_EQ(ScoringSystem::levelScore, row.paid);
        EXPECT_EQ(gh::AudioSourceAccess::playCount(*coinSound) - soundsBefore, row.paid > 0 ? 1 : 0);
        EXPECT_EQ(gone(handle), row.paid > 0);
        EXPECT_EQ(storedGold(), 40 + row.paid);
    }
}

// A truck drives down a road through a box that reveals coins, the revealed coins, a box that starts a
// coin run, a coin of that run and a loose coin; then it backs up through all of it again.
TEST_F(CoinTest, ADrivenTruckCollectsWhatTheBoxesRevealOnce)
{
    TotalScoreOpenWorld::totalScoreOpenWorld = 100;
    gh::Handle<gh::SceneObject> revealed = make("Revealed coins", false);
    gh::Handle<gh::SceneObject> neverRevealed = make("Hidden coins", false);
    gh::Handle<gh::SceneObject> runCoins = make("Run coins", false);
    gh::Handle<gh::SceneObject> runText = label("Run clock label");
    runText->setActive(false);
    gh::Handle<gh::SceneObject> runClock = make("Run clock", false);

    gh::SceneObject& reveal = triggerBox("Reveal box", {5, 0, 0});
    reveal.addComponent<SpawnCoins>().coins = revealed;
    reveal.setActive(true);
    gh::SceneObject& run = triggerBox("Run box", {14, 0, 0});
    auto& spawn = run.addComponent<CoinsSpawn>();
    spawn.coins = runCoins;
    spawn.CountDownTimerText = runText;
    spawn.clock = runClock;
    run.setActive(true);
    auto& countdown = runClock->addComponent<Countdown>();
    countdown.clockText = gh::handleOf(runText->getComponent<gh::Label>());
    countdown.coins = runCoins;
    countdown.CountDownTimerText = runText;
    countdown.clock = runClock;

    const std::vector<gh::Handle<gh::SceneObject>> collected = {
        gh::Handle<gh::SceneObject>(&coin({8, 0, 0}, revealed.get()).object()),
        gh::Handle<gh::SceneObject>(&coin({11, 0, 0}, revealed.get()).object()),
        gh::Handle<gh::SceneObject>(&coin({17, 0, 0}, runCoins.get()).object()),
        gh::Handle<gh::SceneObject>(&coin({20, 0, 0}).object()),
    };
    gh::Handle<gh::SceneObject> hiddenCoin(&coin({2, 0, 0}, neverRevealed.get()).object());
    gh::Handle<gh::SceneObject> revealBox(&reveal);
    gh::Handle<gh::SceneObject> runBox(&run);

    place(*truck, {-2, 0, 0});
    frames(1, gh::Time::kFixedStep);
    truck->getComponent<gh::RigidBody>()->setVelocity({10, 0, 0});
    frames(125, gh::Time::kFixedStep); // 25 m down the road
    EXPECT_TRUE(revealed->activeSelf());
    EXPECT_TRUE(runCoins->activeSelf());
    EXPECT_TRUE(runText->activeSelf());
    EXPECT_TRUE(runClock->activeSelf());
    EXPECT_TRUE(gone(revealBox));
    EXPECT_TRUE(gone(runBox));
    for (const auto& c : collected)
        EXPECT_TRUE(gone(c));
    EXPECT_EQ(TotalScoreOpenWorld::totalScoreOpenWorld, 112);
    const float leftAfterFirstPass = Countdown::totalTime;
    ASSERT_LT(leftAfterFirstPass, 40.0f);

    truck->getComponent<gh::RigidBody>()->setVelocity({-10, 0, 0});
    frames(125, gh::Time::kFixedStep); // back through the places of both boxes
    EXPECT_EQ(TotalScoreOpenWorld::totalScoreOpenWorld, 112);
    EXPECT_FALSE(neverRevealed->activeSelf());
    EXPECT_FALSE(gone(hiddenCoin)) << "a coin of a hidden group is not in the way";
    // The run was not started again on the way back: its clock went on from its first start.
    EXPECT_NEAR(Countdown::totalTime, leftAfterFirstPass - 2.5f, 1e-3f);
    EXPECT_EQ(gh::AudioSourceAccess::playCount(*coinSound), 4);
}

struct CoinRun
{
    gh::Handle<gh::SceneObject> coins, text, clock;
    CoinsSpawn* box = nullptr;
    std::string label() const { return text->getComponent<gh::Label>()->text; }
    bool shown() const { return coins->activeSelf() && text->activeSelf() && clock->activeSelf(); }
    bool hidden() const { return !coins->activeSelf() && !text->activeSelf() && !clock->activeSelf(); }
};

struct CountdownTest : CoinTest
{
    static constexpr float kFrame = 0.25f; // exact in binary, so the clock's sums are exact

    CoinRun makeRun(const std::string& name)
    {
        CoinRun r;
        r.coins = make(name + " coins", false);
        r.text = label(name + " label");
        r.text->setActive(false);
        r.clock = make(name + " clock", false);
        auto& countdown = r.clock->addComponent<Countdown>();
        countdown.clockText = gh::handleOf(r.text->getComponent<gh::Label>());
        countdown.coins = r.coins;
        countdown.CountDownTimerText = r.text;
        countdown.clock = r.clock;
        gh::SceneObject& box = triggerBox(name + " box", {0, 0, 0});
        r.box = &box.addComponent<CoinsSpawn>();
        r.box->coins = r.coins;
        r.box->CountDownTimerText = r.text;
        r.box->clock = r.clock;
        box.setActive(true);
        return r;
    }
};

TEST_F(CountdownTest, ARunCountsFortySecondsOfGameTimeAndThenHidesItsCoins)
{
    CoinRun run = makeRun("Run");
    gh::Handle<gh::SceneObject> box(&run.box->object());
    gh::Handle<gh::SceneObject> coinOfRun(&coin({0, 0, 0}, run.coins.get()).object());
    EXPECT_TRUE(run.hidden());

    engine.time().setTimeScale(0.0f); // the run starts while the game is paused
    run.box->onTriggerEnter(*crate);
    EXPECT_TRUE(run.hidden()) << "only the player starts a run";
    run.box->onTriggerEnter(*wheelLeft);
    EXPECT_TRUE(run.shown());
    frames(20, kFrame);
    EXPECT_TRUE(gone(box));
    EXPECT_EQ(run.label(), "0 : 40");
    EXPECT_FLOAT_EQ(Countdown::totalTime, 40.0f);

    engine.time().setTimeScale(1.0f);
    frames(2, kFrame);
    EXPECT_EQ(run.label(), "0 : 39");
    frames(154, kFrame); // 1 s left
    EXPECT_EQ(run.label(), "0 : 1");
    EXPECT_TRUE(run.shown());
    frames(1, kFrame); // below 1 s
    EXPECT_TRUE(run.hidden());
    EXPECT_FLOAT_EQ(Countdown::totalTime, 40.0f);
    EXPECT_FALSE(gone(coinOfRun)) << "an uncollected coin is hidden with its group";
}

TEST_F(CountdownTest, ASecondRunNeitherResetsNorStopsTheFirst)
{
    CoinRun first = makeRun("First");
    CoinRun second = makeRun("Second");
    first.box->onTriggerEnter(*truck);
    frames(40, kFrame); // 10 s
    EXPECT_EQ(first.label(), "0 : 30");
    second.box->onTriggerEnter(*truck);
    frames(1, kFrame);
    EXPECT_EQ(first.label(), "0 : 29");
    EXPECT_EQ(second.label(), "0 : 39");
    frames(116, kFrame); // the first run's last frame
    EXPECT_TRUE(first.hidden());
    EXPECT_TRUE(second.shown());
    EXPECT_EQ(second.label(), "0 : 10");
    frames(39, kFrame);
    EXPECT_TRUE(second.shown());
    frames(1, kFrame);
    EXPECT_TRUE(second.hidden());
}

} // namespace
