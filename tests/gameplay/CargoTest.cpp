#include "GameplayFixture.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/internal/AudioSourceAccess.h"
#include "platform/core/Events.h"

namespace
{

struct CargoTest : GameplayFixture
{
    gh::AudioSource* impactSound = nullptr; // on an object that outlives the packages
    gh::Handle<gh::SceneObject> cargoLabel;
    gh::Handle<gh::SceneObject> totalLabel;

    void SetUp() override
    {
        GameplayFixture::SetUp();
        impactSound = &make("ImpactSound")->addComponent<gh::AudioSource>();
    }

    /// A package of the level, waking with its fields set; a falling body when `dropAt` is given.
    PachetColect& package(int nrPachete, int valoarePachet, const glm::vec3* dropAt = nullptr)
    {
        gh::SceneObject& o = engine.activeScene().createObject("Package");
        o.setActive(false);
        if (dropAt)
        {
            o.transform().setPosition(*dropAt);
            o.addComponent<gh::BoxCollider>().size = {0.5f, 0.5f, 0.5f};
            o.addComponent<gh::RigidBody>();
        }
        auto& p = o.addComponent<PachetColect>();
        p.impactSound = gh::handleOf(impactSound);
        p.nrPachete = nrPachete;
        p.valoarePachet = valoarePachet;
        o.setActive(true);
        return p;
    }
    /// The cargo-value display and the total-score display, starting with the next frame.
    void displays()
    {
        cargoLabel = label("Cargo value");
        make("Scoring")->addComponent<ScoringSystem>().levelScoreText = cargoLabel;
        totalLabel = label("Total");
        make("Total score")->addComponent<TotalScoreOpenWorld>().totalScoreText = totalLabel;
    }
    static void hit(PachetColect& p, gh::SceneObject& other)
    {
        gh::Collision c;
        c.other = gh::handleOf(&other);
        p.onCollisionEnter(c);
    }
    gh::SceneObject& terrain() { return *make("Terrain"); }
};

TEST_F(CargoTest, CoinsAndLostPackagesMoveBothNumbersAndTheSavedGold)
{
    storeGold(200);
    PachetColect& first = package(50, 10);
    package(50, 10);
    displays();
    frames(1);
    EXPECT_EQ(textOf(cargoLabel), "Cargo Value: 50");
    EXPECT_EQ(textOf(totalLabel), "200");

    make("Coin")->addComponent<Coin>().onTriggerEnter(*truck);
    frames(1);
    EXPECT_EQ(textOf(cargoLabel), "Cargo Value: 53");
    EXPECT_EQ(textOf(totalLabel), "203");

    hit(first, terrain());
    EXPECT_EQ(ScoringSystem::levelScore, 43);
    EXPECT_EQ(TotalScoreOpenWorld::totalScoreOpenWorld, 193);
    EXPECT_EQ(gh::AudioSourceAccess::playCount(*impactSound), 1);
    frames(1);
    EXPECT_EQ(textOf(cargoLabel), "Cargo Value: 43");
    EXPECT_EQ(textOf(totalLabel), "193");
    EXPECT_EQ(storedGold(), 193);
    frames(3);
    EXPECT_EQ(storedGold(), 193);
    EXPECT_FALSE(PachetColect::obiectPicat);
    EXPECT_FALSE(Coin::banCules);
}

TEST_F(CargoTest, ALossTakesTheValueOnlyWhileTheCargoIsWorthSomething)
{
    struct Row
    {
        int cargo;
        int gold;
        std::vector<int> losses; // values of the packages lost, one frame apart
        int cargoAfter;
        int totalAfter;
    };
    const Row rows[] = {
        {50, 200, {10}, 40, 190},    // a loss comes off both numbers
        {5, 100, {10}, -5, 90},      // the test is on the cargo before the loss: it can go below zero
        {5, 100, {10, 10}, 0, 90},   // the next loss only sets the cargo back to 0
        {0, 100, {10}, 0, 100},      // nothing left to lose
        {30, 0, {10, 10}, 10, -20},  // gold 0: the running total and the saved gold go negative
        {-4, 100, {10, 25}, 0, 100}, // a cargo below zero is set to 0 and the total is left alone
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE("row " + std::to_string(&row - rows));
        storeGold(row.gold);
        std::vector<PachetColect*> packages;
        for (int value : row.losses)
            packages.push_back(&package(row.cargo, value));
        displays();
        frames(1);
        for (PachetColect* p : packages)
        {
            hit(*p, terrain());
            frames(1);
        }
        EXPECT_EQ(ScoringSystem::levelScore, row.cargoAfter);
        EXPECT_EQ(TotalScoreOpenWorld::totalScoreOpenWorld, row.totalAfter);
        EXPECT_EQ(textOf(cargoLabel), "Cargo Value: " + std::to_string(row.cargoAfter));
        EXPECT_EQ(textOf(totalLabel), std::to_string(row.totalAfter));
        EXPECT_EQ(storedGold(), row.totalAfter);
        for (auto* o : {cargoLabel.get(), totalLabel.get()})
            o->destroy();
        engine.findObject("Scoring")->destroy();
        engine.findObject("Total score")->destroy();
        frames(1);
    }
}

TEST_F(CargoTest, ThePackageIsLostOnTheTerrainByNameAndInWaterByTag)
{
    struct Row
    {
        const char* name;
        const char* tag;
        bool trigger; // met as a trigger volume rather than a collision
        int contacts; // before the package is gone
        bool lost;
    };
    const Row rows[] = {
        {"Terrain", "Untagged", false, 1, true},  // the terrain is known by its name alone
        {"Hills", "Untagged", false, 1, false},   // another terrain object without the water tag
        {"terrain", "Untagged", false, 1, false}, // the name must match exactly
        {"Lake", "Water", false, 1, true},        // water by its tag, hit as a collider
        {"Lake", "Water", true, 1, true},         // and entered as a trigger volume
        {"Water", "Untagged", true, 1, false},    // a name is not a tag
        {"Truck bed", "Player", false, 1, false}, // the truck carries the package
        {"Terrain", "Untagged", false, 2, true},  // touched twice before it is gone: lost once
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(std::string(row.name) + "/" + row.tag);
        const int soundsBefore = gh::AudioSourceAccess::playCount(*impactSound);
        PachetColect& p = package(20, 5);
        gh::Handle<gh::SceneObject> handle(&p.object());
        gh::SceneObject& other = *make(row.name);
        other.setTag(row.tag);
        for (int i = 0; i < row.contacts; ++i)
        {
            if (row.trigger)
                p.onTriggerEnter(other);
            else
                hit(p, other);
        }
        frames(1);
        EXPECT_EQ(gone(handle), row.lost);
        EXPECT_EQ(ScoringSystem::levelScore, row.lost ? 15 : 20);
        EXPECT_EQ(PachetColect::obiectPicat, row.lost);
        EXPECT_EQ(gh::AudioSourceAccess::playCount(*impactSound) - soundsBefore, row.lost ? 1 : 0);
        PachetColect::obiectPicat = false;
        if (handle)
            handle->destroy();
    }
}

TEST_F(CargoTest, FallingPackagesAreLostOnTheTerrainAndInTheLakeButNotOnTheRoad)
{
    TotalScoreOpenWorld::totalScoreOpenWorld = 100;
    gh::SceneObject& ground = *make("Terrain", false);
    ground.transform().setPosition({0, -0.5f, 0});
    ground.addComponent<gh::BoxCollider>().size = {10, 1, 10};
    ground.setActive(true);
    gh::SceneObject& road = *make("Road", false);
    road.transform().setPosition({20, -0.5f, 0});
    road.addComponent<gh::BoxCollider>().size = {10, 1, 10};
    road.setActive(true);
    gh::SceneObject& lake = triggerBox("Lake", {40, -1, 0}, {10, 2, 10});
    lake.setTag("Water");
    lake.setActive(true);

    const glm::vec3 overTerrain{0, 2, 0}, overRoad{20, 2, 0}, overLake{40, 2, 0};
    gh::Handle<gh::SceneObject> onTerrain(&package(30, 10, &overTerrain).object());
    gh::Handle<gh::SceneObject> onRoad(&package(30, 10, &overRoad).object());
    gh::Handle<gh::SceneObject> inLake(&package(30, 10, &overLake).object());
    frames(60, gh::Time::kFixedStep);
    EXPECT_TRUE(gone(onTerrain));
    EXPECT_TRUE(gone(inLake));
    ASSERT_FALSE(gone(onRoad));
    EXPECT_NEAR(onRoad->transform().position().y, 0.25f, 0.05f) << "it came to rest on the road";
    EXPECT_EQ(ScoringSystem::levelScore, 10);
    EXPECT_EQ(TotalScoreOpenWorld::totalScoreOpenWorld, 80);
    EXPECT_EQ(gh::AudioSourceAccess::playCount(*impactSound), 2);
}

TEST_F(CargoTest, ACoinAndALossInOneFrameRefreshTheLabelForBothFlags)
{
    PachetColect& p = package(50, 10);
    displays();
    frames(1);
    make("Coin")->addComponent<Coin>().onTriggerEnter(*truck);
    hit(p, terrain());
    frames(1);
    EXPECT_EQ(textOf(cargoLabel), "Cargo Value: 43");
    EXPECT_FALSE(Coin::banCules);
    EXPECT_FALSE(PachetColect::obiectPicat);
}

TEST_F(CargoTest, TheCargoLabelShowsOtherChangesOnlyWithTheNextCoinOrPackage)
{
    package(50, 10);
    displays();
    frames(1);
    ScoringSystem::levelScore += 250; // as a rewarded video would
    frames(5);
    EXPECT_EQ(textOf(cargoLabel), "Cargo Value: 50");
    make("Coin")->addComponent<Coin>().onTriggerEnter(*truck);
    frames(1);
    EXPECT_EQ(textOf(cargoLabel), "Cargo Value: 303");
}

TEST_F(CargoTest, TheRunningTotalStartsFromTheSavedGoldInEachScene)
{
    storeGold(50);
    TotalScoreOpenWorld::totalScoreOpenWorld = 999; // left by an earlier scene
    displays();
    frames(1);
    EXPECT_EQ(textOf(totalLabel), "50");
    TotalScoreOpenWorld::totalScoreOpenWorld = 120;
    frames(1);
    EXPECT_EQ(storedGold(), 120);

    engine.scenes().loadSceneNow("Menu");
    storeGold(370); // a rewarded video in the menu
    ASSERT_EQ(TotalScoreOpenWorld::totalScoreOpenWorld, 120);
    engine.scenes().loadSceneNow("OpenWorld");
    displays();
    frames(1);
    EXPECT_EQ(TotalScoreOpenWorld::totalScoreOpenWorld, 370);
    EXPECT_EQ(textOf(totalLabel), "370");
    EXPECT_EQ(storedGold(), 370);
}

} // namespace
