/*
 * Holds a computer-driven truck at its start, samples it after every physics step, then lets it go
 * and checks that it makes progress. Each row repeats this with another truck or hold time, on a
 * newly loaded scene.
 */
#include "tests/driving/ProvingGround.h"

namespace
{

using ComputerDriverStartTest = ProvingGroundFixture;

// A driver held at the start keeps its truck where it stands, never backs out however long the hold, and
// drives off at its usual pace once let go, whichever wheels the truck drives.
TEST_F(ComputerDriverStartTest, HeldUntilLetGoThenDrivesOff)
{
    struct Row
    {
        int truck;
        float holdSeconds;
        const char* why;
    };
    const Row rows[] = {
        {1, 4.0f, "four-wheel drive"},
        {4, 4.0f, "rear-wheel drive: the handbrake's lock on the driven wheels must be lifted"},
        {5, 4.0f, "front-wheel drive"},
        {3, 12.0f, "a hold far longer than the stuck time does not make it back out"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.why);
        load(true);
        gh::SceneObject& opponent = *engine.activeScene().findObject("Opponent");
        // The circuit is borrowed from the scene's opponent, which is then switched off so that
        // only the truck under test drives.
        const gh::Handle<WaypointCircuit> circuit = opponent.getComponent<ComputerDriver>()->circuit;
        opponent.setActive(false);
        gh::SceneObject& t = placeTruck(row.truck, {-100, 0.7f, -240}, 90.0f);
        auto& driver = t.addComponent<ComputerDriver>();
        driver.circuit = circuit;
        driver.HoldAtStart(true);
        const glm::vec3 start = t.transform().position();
        float farthest = 0.0f;
        bool reversed = false;
        for (float s = 0.0f; s < row.holdSeconds; s += gh::Time::kFixedStep)
        {
            run(gh::Time::kFixedStep);
            glm::vec3 moved = t.transform().position() - start;
            // Height is left out, so settling on the suspension does not count as moving.
            moved.y = 0.0f;
            // Keeps the largest distance, so a truck that rolls off and returns still fails.
            farthest = std::max(farthest, glm::length(moved));
            // Latched for the same reason: one step in reverse is enough to fail.
            reversed = reversed || driver.Reversing();
        }
        EXPECT_TRUE(driver.Holding());
        EXPECT_LT(farthest, 0.1f);
        EXPECT_FALSE(reversed);

        driver.HoldAtStart(false);
        run(5.0f);
        EXPECT_FALSE(driver.Holding());
        EXPECT_FALSE(driver.Reversing());
        EXPECT_GT(driver.Progress(), 30.0f);
    }
}

} // namespace
