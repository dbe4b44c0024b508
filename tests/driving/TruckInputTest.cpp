/*
 * Checks what the trucks do with their inputs, from the player's pedals, from contacts and from
 * the computer driver. A press goes to the pedal's running components, which pass it to the one
 * truck control they are wired to; the drive model reads that state in its next step. The computer
 * driver tests switch the player's truck off and let the opponent run, with the runUntil condition
 * also gathering figures in each frame.
 */
#include "ProvingGround.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/internal/AudioSourceAccess.h"
#include "platform/physics/BoxCollider.h"

#include <string>
#include <vector>

namespace
{
using TruckInput = ProvingGroundFixture;

struct PedalRow
{
    std::vector<std::string> events; ///< "F+" press accelerator, "F-" release it, "B+" / "B-" the brake
    int state;
};

TEST_F(TruckInput, PedalStateFollowsTheLastPedalEvent)
{
    const std::vector<PedalRow> rows = {
        {{}, 0},
        {{"F+"}, 1},
        {{"F+", "F-"}, 0},
        {{"B+"}, -1},
        {{"B+", "B-"}, 0},
        {{"F+", "B+", "B-"}, 0}, // accelerator held, brake pressed and released: coasting
        {{"F+", "B+"}, -1},      // both pressed: the later press decides
        {{"B+", "F+"}, 1},
        {{"B+", "F+", "B-"}, 0}, // releasing either pedal lets go
    };
    for (const PedalRow& row : rows)
    {
        load();
        std::string name;
        for (const std::string& e : row.events)
        {
            gh::SceneObject& pedal = e[0] == 'F' ? forwardPedal() : backPedal();
            if (e[1] == '+')
                press(pedal);
            else
                release(pedal);
            name += e + " ";
        }
        // The state changes within the pedal event itself, so it is checked before any frame runs;
        // the accelerator and brake values need a step to follow.
        EXPECT_EQ(control().pedalState(), row.state) << name;
        // The drive model sees the state as accelerator and foot brake.
        run(0.02f);
        EXPECT_EQ(car().AccelInput(), row.state > 0 ? 1.0f : 0.0f) << name;
        EXPECT_EQ(car().BrakeInput(), row.state < 0 ? 1.0f : 0.0f) << name;
    }
}

TEST_F(TruckInput, PedalsDriveTheTruckThatStartedLast)
{
    load();
    gh::SceneObject& first = truck();
    // The new truck needs a name of its own, since truck() and car() find the player's truck by
    // name. It takes over the pedals only when it starts, in the frame below.
    gh::SceneObject& second = reader->instantiate(engine.activeScene(), "trucks/truck3",
                                                  {{"name", "Second"}, {"position", {20, 0.7f, -550}}});
    engine.runFrame(gh::Time::kFixedStep);
    EXPECT_EQ(ForwardButton::instance->player(), second.getComponent<CarUserControl>());
    EXPECT_EQ(BackButton::instance->player(), second.getComponent<CarUserControl>());
    press(forwardPedal());
    EXPECT_EQ(second.getComponent<CarUserControl>()->pedalState(), 1);
    EXPECT_EQ(first.getComponent<CarUserControl>()->pedalState(), 0);
}

TEST_F(TruckInput, UnwiredMissingAndDestroyedTrucksMakePedalsDoNothing)
{
    // A pedal pressed before any truck has started.
    gh::Scene& scene = engine.activeScene();
    // No scene has been loaded yet, so this pedal is the only one and has no truck behind it.
    gh::SceneObject& pedal = scene.createObject("Forward");
    pedal.addComponent<ForwardButton>();
    ASSERT_EQ(ForwardButton::instance.get(), pedal.getComponent<ForwardButton>());
    press(pedal);
    release(pedal);
    EXPECT_EQ(ForwardButton::instance->player(), nullptr);

    // A truck in a level without pedals drives on its own controls and does not crash.
    load();
    forwardPedal().destroy();
    backPedal().destroy();
    // A frame passes between removing the pedals and placing the truck, so the new truck starts
    // with none to wire itself to.
    engine.runFrame(gh::Time::kFixedStep);
    placeTruck(1);
    control().Forward();
    run(1.0f);
    EXPECT_GT(car().CurrentSpeed(), 2.0f);

    // A destroyed truck leaves its pedals wired to nothing.
    load();
    truck().destroy();
    run(0.1f);
    EXPECT_EQ(ForwardButton::instance->player(), nullptr);
    press(forwardPedal());
    press(backPedal());
    release(backPedal());
    run(0.1f);
}

TEST_F(TruckInput, EveryNewContactRestartsTheCollisionSound)
{
    load();
    gh::SceneObject& wall = engine.activeScene().createObject("Wall");
    // The wall is kept inactive until its position and size are set, so it enters the scene
    // already in its final shape, about 30 m ahead of the truck.
    wall.setActive(false);
    wall.transform().setPosition({0, 1.5f, -520});
    wall.addComponent<gh::BoxCollider>().size = {12, 3, 1};
    wall.setActive(true);
    placeTruck(1, {0, 0.7f, -550});
    gh::AudioSource& sound = *truck().getComponent<gh::AudioSource>();
    // Settling on the ground must not have counted as a collision.
    ASSERT_EQ(gh::AudioSourceAccess::playCount(sound), 0);
    press(forwardPedal());
    ASSERT_TRUE(runUntil([&] { return gh::AudioSourceAccess::playCount(sound) > 0; }, 10.0f));
    EXPECT_TRUE(sound.isPlaying() || sound.clip == nullptr);
    const int first = gh::AudioSourceAccess::playCount(sound);
    // Back off and hit it again: another start.
    release(forwardPedal());
    press(backPedal());
    // Backing away ends the contact. If the truck stayed against the wall, pressing on would be
    // the same contact and not a new one.
    run(2.0f);
    release(backPedal());
    press(forwardPedal());
    ASSERT_TRUE(runUntil([&] { return gh::AudioSourceAccess::playCount(sound) > first; }, 10.0f));
}

TEST_F(TruckInput, ComputerDriverCompletesThreeLapsWithoutLeavingTheCircuit)
{
    load(true);
    truck().setActive(false);
    gh::SceneObject& opponent = *engine.activeScene().findObject("Opponent", true);
    opponent.setActive(true);
    ComputerDriver& driver = *opponent.getComponent<ComputerDriver>();
    WaypointCircuit& circuit = *engine.activeScene().findObject("Circuit")->getComponent<WaypointCircuit>();
    float farthest = 0.0f;
    float lowestUp = 1.0f;
    const bool done = runUntil(
        [&]
        {
            // The condition runs after each frame, so the largest distance and tilt cover the
            // whole drive and not just its end.
            farthest = std::max(farthest, circuit.DistanceFromRoute(opponent.transform().position()));
            lowestUp = std::min(lowestUp, opponent.transform().up().y);
            return driver.LapsCompleted() >= 3;
        },
        300.0f);
    EXPECT_TRUE(done) << "laps " << driver.LapsCompleted() << ", progress " << driver.Progress();
    EXPECT_LT(farthest, 8.0f);
    EXPECT_GT(lowestUp, 0.9f);
}

TEST_F(TruckInput, ComputerDriverBacksOutWhenStuck)
{
    load(true);
    truck().setActive(false);
    gh::SceneObject& opponent = *engine.activeScene().findObject("Opponent", true);
    // A wall across the route just ahead of the start.
    gh::SceneObject& wall = engine.activeScene().createObject("Wall");
    wall.setActive(false);
    // The wall is 1 m thick along x and 30 m long along z, so it blocks a truck that drives along
    // x and leaves little room to steer round.
    wall.transform().setPosition({-88, 1.5f, -240});
    wall.addComponent<gh::BoxCollider>().size = {1, 3, 30};
    wall.setActive(true);
    opponent.setActive(true);
    ComputerDriver& driver = *opponent.getComponent<ComputerDriver>();
    EXPECT_TRUE(runUntil([&] { return driver.Reversing(); }, 15.0f));
    // Reversing has only just begun here, so the truck may still be nearly at rest; it just must
    // not be driving forward any more.
    EXPECT_LT(glm::dot(opponent.getComponent<gh::RigidBody>()->velocity(), opponent.transform().forward()), 0.5f);
}

TEST_F(TruckInput, FasterComputerDriverPassesASlowerOneAheadInItsLane)
{
    load(true);
    truck().setActive(false);
    gh::SceneObject& slow = *engine.activeScene().findObject("Opponent", true);
    slow.transform().setPosition({-60, 0.7f, -240});
    slow.setActive(true);
    ComputerDriver& slowDriver = *slow.getComponent<ComputerDriver>();
    slowDriver.cruiseSpeed = 0.15f;
    slowDriver.cornerSpeed = 0.1f;
    gh::SceneObject& fast =
        reader->instantiate(engine.activeScene(), "trucks/truck7",
                            {{"name", "Fast"}, {"position", {-100, 0.7f, -240}}, {"rotation", {0, 90, 0}}});
    ComputerDriver& fastDriver = fast.addComponent<ComputerDriver>();
    fastDriver.circuit =
        gh::Handle<WaypointCircuit>(engine.activeScene().findObject("Circuit")->getComponent<WaypointCircuit>());
    const float gap = 40.0f;
    bool pulledOut = false;
    const bool passed = runUntil(
        [&]
        {
            // Remembered once seen, because the truck may be back in its lane by the time it has
            // passed.
            pulledOut = pulledOut || std::abs(fastDriver.Lane()) > 2.0f;
            // The slow truck starts 40 m ahead, at x = -60 against -100, and that lead is added to
            // its progress. With the slow one at 100, the fast one must get beyond 160, which puts
            // it 20 m in front.
            return fastDriver.Progress() > slowDriver.Progress() + gap + 20.0f;
        },
        90.0f);
    EXPECT_TRUE(passed) << fastDriver.Progress() << " vs " << slowDriver.Progress() + gap;
    EXPECT_TRUE(pulledOut);
    EXPECT_GT(fast.transform().up().y, 0.9f);
    EXPECT_GT(slow.transform().up().y, 0.9f);
}

} // namespace
