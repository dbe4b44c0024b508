#include "driving/TruckBed.h"
#include "gameplay/CargoLoader.h"
#include "gameplay/GameplayTypes.h"
#include "gameplay/PachetColect.h"
#include "gameplay/PlayerTag.h"
#include "gameplay/ScoringSystem.h"
#include "tests/driving/ProvingGround.h"

#include <cmath>
#include <sstream>

namespace
{

/// The open world's cargo (the prefab the level uses) on a truck of the roster, on the proving ground
/// whose ground is named as the open world's terrain, so that a package that falls off is lost there too.
struct CargoBed : ProvingGroundFixture
{
    gh::SceneObject* cargo = nullptr;

    CargoBed()
    {
        registerGameplayTypes(types);
        engine.log().setEcho(false);
        ScoringSystem::levelScore = 0;
        PachetColect::obiectPicat = false;
    }

    /// Truck `n` at `position` heading +z, with the cargo waiting beside it; `settle` seconds follow.
    void loadTruck(int n, glm::vec3 position, float settle = 1.0f)
    {
        load();
        engine.activeScene().findObject("Ground")->setName(PachetColect::kTerrainName);
        placeTruck(n, position);
        const glm::vec3 waiting = position + glm::vec3(6, 2, 0);
        cargo = &reader->instantiate(engine.activeScene(), "props/cargo",
                                     {{"name", "Cargo"}, {"position", {waiting.x, waiting.y, waiting.z}}});
        run(settle);
    }

    CargoLoader& loader() const { return *cargo->getComponent<CargoLoader>(); }

    std::vector<gh::SceneObject*> packages() const
    {
        std::vector<gh::SceneObject*> out;
        for (gh::SceneObject* child : cargo->children())
            if (child->getComponent<PachetColect>() && !child->destroyRequested())
                out.push_back(child);
        return out;
    }

    /// The package is inside the bed's walls and lies on its floor.
    ::testing::AssertionResult restsOnBed(gh::SceneObject& package)
    {
        const TruckBed& bed = *truck().getComponent<TruckBed>();
        const glm::vec3 d = truck().transform().inverseTransformPoint(package.transform().position()) - bed.floorCenter;
        const float halfHeight = 0.5f * package.transform().lossyScale().y; // a unit box, scaled
        std::ostringstream where;
        where << package.name() << " at (" << d.x << ", " << d.y << ", " << d.z << ") from the bed floor's middle";
        if (std::abs(d.x) > 0.5f * bed.innerSize.x || std::abs(d.z) > 0.5f * bed.innerSize.y)
            return ::testing::AssertionFailure() << where.str() << ": outside the bed's walls";
        if (std::abs(d.y - halfHeight) > 0.03f)
            return ::testing::AssertionFailure() << where.str() << ": not lying on the floor";
        return ::testing::AssertionSuccess();
    }
};

constexpr int kPackages = 4;
constexpr int kCargoValue = 40;

/// Every truck of the roster.
struct CargoOnEveryTruck : CargoBed, ::testing::WithParamInterface<int>
{
};

TEST_P(CargoOnEveryTruck, PackagesLieOnTheBedFloorApartFromTheTruck)
{
    loadTruck(GetParam(), {0, 0.7f, -300});
    ASSERT_EQ(packages().size(), kPackages);
    for (gh::SceneObject* p : packages())
    {
        EXPECT_TRUE(restsOnBed(*p));
        // Not a part of the player's truck: it must not collect coins or drive gas stations.
        EXPECT_FALSE(belongsToPlayer(*p)) << p->name();
    }
    EXPECT_EQ(loader().packagesOnBed(), kPackages);
    EXPECT_EQ(ScoringSystem::levelScore, kCargoValue);
}

INSTANTIATE_TEST_SUITE_P(Trucks, CargoOnEveryTruck, ::testing::Range(1, 18),
                         [](const ::testing::TestParamInfo<int>& info)
                         { return "Truck" + std::to_string(info.param); });

TEST_F(CargoBed, PackagesWaitWhereTheyStandUntilThePlayersTruckIsActive)
{
    loadTruck(1, {0, 0.7f, -300}, 0.0f);
    gh::SceneObject& lorry = truck();
    lorry.setActive(false);
    run(0.02f); // the step that would have loaded them
    std::vector<glm::vec3> waiting;
    for (gh::SceneObject* p : packages())
        waiting.push_back(p->transform().position());
    run(1.0f); // long enough to fall the two metres to the ground
    ASSERT_EQ(packages().size(), kPackages);
    for (size_t i = 0; i < waiting.size(); ++i)
        EXPECT_LT(glm::distance(packages()[i]->transform().position(), waiting[i]), 1e-3f) << packages()[i]->name();
    EXPECT_FALSE(loader().loadedOnto());

    lorry.setActive(true);
    run(1.0f);
    EXPECT_EQ(loader().loadedOnto().get(), &lorry);
    ASSERT_EQ(packages().size(), kPackages);
    for (gh::SceneObject* p : packages())
        EXPECT_TRUE(restsOnBed(*p));
}

TEST_F(CargoBed, PackagesGoWithTheTruckWhenCodePutsItElsewhere)
{
    loadTruck(5, {0, 0.7f, -300});
    // As a script's move and turn do: a new place and a new heading between two steps.
    truck().transform().setPosition({120, 0.7f, -200});
    truck().transform().setEulerAngles({0, 90, 0});
    run(1.0f);
    ASSERT_EQ(packages().size(), kPackages);
    for (gh::SceneObject* p : packages())
        EXPECT_TRUE(restsOnBed(*p));
    EXPECT_EQ(ScoringSystem::levelScore, kCargoValue);
}

/// A normal drive: accelerate, corner at moderate speed, straighten, brake to a stop.
struct CargoDrive : CargoBed, ::testing::WithParamInterface<int>
{
};

TEST_P(CargoDrive, PackagesStayOnTheBedThroughANormalDrive)
{
    loadTruck(GetParam(), {0, 0.7f, -500});
    ASSERT_EQ(packages().size(), kPackages);
    // The hardest corner, as the sideways acceleration of the turn (speed times the rate of turn), m/s².
    float topSpeed = 0.0f, hardestCorner = 0.0f;
    auto watch = [&]
    {
        const float speed = speedMps();
        topSpeed = std::max(topSpeed, speed);
        hardestCorner = std::max(hardestCorner, std::abs(body().angularVelocity().y) * speed);
        return false;
    };
    press(forwardPedal());
    ASSERT_TRUE(runUntil([&] { return speedMps() > 15.0f; }, 10.0f));
    release(forwardPedal());
    for (float steer : {0.15f, -0.15f})
    {
        axes->hold("Horizontal", steer);
        runUntil(watch, 2.5f);
    }
    axes->hold("Horizontal", 0.0f);
    press(forwardPedal());
    runUntil(watch, 2.0f);
    release(forwardPedal());
    press(backPedal());
    const bool stopped =
        runUntil([&] { return glm::dot(body().velocity(), truck().transform().forward()) <= 0.0f; }, 10.0f);
    release(backPedal());
    run(1.0f);
    ASSERT_TRUE(stopped);
    // A drive worth the name: quick enough, with corners of about half a g.
    EXPECT_GT(topSpeed, 15.0f);
    EXPECT_GT(hardestCorner, 4.0f);

    EXPECT_EQ(packages().size(), kPackages);
    for (gh::SceneObject* p : packages())
        EXPECT_TRUE(restsOnBed(*p));
    EXPECT_EQ(loader().packagesOnBed(), kPackages);
    EXPECT_EQ(ScoringSystem::levelScore, kCargoValue);
}

// Truck 1 drives all four wheels; truck 5 only the front pair, with the lowest bed walls; truck 17 has truck
// 1's size with more torque and a higher top speed.
INSTANTIATE_TEST_SUITE_P(Trucks, CargoDrive, ::testing::Values(1, 5, 17),
                         [](const ::testing::TestParamInfo<int>& info)
                         { return "Truck" + std::to_string(info.param); });

/// The truck thrown over: a spin about one of its own axes (rad/s) and a lift (m/s), as in a roll or a crash.
struct Upset
{
    const char* name;
    glm::vec3 spinAxis; // in the truck's axes
    float spin;
    float lift;
    int truck;
};

void PrintTo(const Upset& u, std::ostream* os)
{
    *os << u.name << " of truck " << u.truck;
}

struct CargoUpset : CargoBed, ::testing::WithParamInterface<Upset>
{
};

TEST_P(CargoUpset, PackagesFallOffAndAreLostOnTheGround)
{
    const Upset& u = GetParam();
    loadTruck(u.truck, {0, 0.7f, -300});
    ASSERT_EQ(packages().size(), kPackages);
    body().setAngularVelocity(truck().transform().transformDirection(u.spinAxis) * u.spin);
    body().setVelocity(glm::vec3(0, u.lift, 0));
    const bool allLost = runUntil([&] { return packages().empty(); }, 6.0f);
    EXPECT_TRUE(allLost) << loader().packagesOnBed() << " of " << packages().size()
                         << " packages left still on the bed";
    EXPECT_EQ(ScoringSystem::levelScore, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Rolls, CargoUpset,
    ::testing::Values(Upset{"RollOverSideways", {0, 0, 1}, 5.0f, 4.0f, 1},       // over the side walls
                      Upset{"FlipEndOverEnd", {1, 0, 0}, 3.0f, 6.0f, 5},         // over the tailgate or the cab
                      Upset{"RollOverTheOtherWay", {0, 0, 1}, -5.0f, 4.0f, 17}), // the other side wall
    [](const ::testing::TestParamInfo<Upset>& info) { return std::string(info.param.name); });

} // namespace
