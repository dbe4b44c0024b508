/*
 * Runs a dashboard against a simulated truck and compares its labels, needle and revs bar with the
 * truck's own readings. The fixture loads the proving ground and wires a dashboard into that
 * scene; the tests then press pedals, run frames and read the widgets. One test drives up through
 * the gears and then backwards, the other swaps the player's truck for another one. Build has to
 * run first in each test, since the widget pointers are null until then.
 */
#include "levels/Dashboard.h"

#include "../driving/ProvingGround.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace
{

// The dashboard on the proving ground, reading the player's truck as it drives.
struct DashboardFixture : ProvingGroundFixture
{
    gh::Label* speed = nullptr;
    gh::Label* gear = nullptr;
    gh::Image* needle = nullptr;
    gh::Image* revs = nullptr;
    Dashboard* dashboard = nullptr;

    // The scene is loaded first because the parts are created in whichever scene is active. The
    // raw pointers serve the checks, while the dashboard itself gets handles to the objects.
    void build()
    {
        load();
        gh::Scene& scene = engine.activeScene();
        gh::SceneObject& board = scene.createObject("Dashboard");
        auto part = [&](const char* name) -> gh::SceneObject& { return scene.createObject(name); };
        gh::SceneObject& speedObject = part("Speed");
        gh::SceneObject& gearObject = part("Gear");
        gh::SceneObject& needleObject = part("Needle");
        gh::SceneObject& revsObject = part("Revs");
        speed = &speedObject.addComponent<gh::Label>();
        gear = &gearObject.addComponent<gh::Label>();
        needle = &needleObject.addComponent<gh::Image>();
        revs = &revsObject.addComponent<gh::Image>();
        dashboard = &board.addComponent<Dashboard>();
        dashboard->speedText = gh::Handle<gh::SceneObject>(&speedObject);
        dashboard->gearText = gh::Handle<gh::SceneObject>(&gearObject);
        dashboard->needle = gh::Handle<gh::SceneObject>(&needleObject);
        dashboard->revsBar = gh::Handle<gh::SceneObject>(&revsObject);
    }

    // What the dashboard must show for the truck as it is now.
    void expectShowsTheTruck(const char* gearShown)
    {
        // Speed text and needle angle are expected through the dashboard's own conversions, so
        // this checks that the truck's values reach the widgets, not that the conversions are
        // right. The gear text is passed in by the caller.
        const float mph = car().CurrentSpeed();
        EXPECT_EQ(speed->text, std::to_string(Dashboard::ShownSpeed(mph)));
        EXPECT_EQ(gear->text, gearShown);
        EXPECT_NEAR(needle->rotation, dashboard->NeedleAngle(mph), 1e-3f);
        EXPECT_NEAR(revs->fillAmount, car().Revs(), 1e-6f);
    }
};

TEST_F(DashboardFixture, SpeedGearNeedleAndRevsFollowTheTruckThroughADrive)
{
    build();
    engine.runFrame(gh::Time::kFixedStep);
    EXPECT_EQ(speed->text, "0");
    EXPECT_EQ(gear->text, "1");
    EXPECT_NEAR(needle->rotation, 135.0f, 1.0f) << "standing (still settling on its springs), the needle is at 0";

    press(forwardPedal());
    float lastShown = 0.0f;
    // Each row: drive on until the truck is in this gear, then read the dashboard.
    const std::int32_t gears[] = {1, 2};
    // GearNum counts from zero and the label from one: gear 1 must read "2", gear 2 must read "3".
    for (std::int32_t g : gears)
    {
        SCOPED_TRACE(g);
        ASSERT_TRUE(runUntil([&] { return car().GearNum() == g; }, 30.0f)) << "the truck reaches gear " << g + 1;
        engine.runFrame(gh::Time::kFixedStep);
        expectShowsTheTruck(std::to_string(g + 1).c_str());
        const float shown = static_cast<float>(std::stoi(speed->text));
        EXPECT_GT(shown, lastShown) << "the figure rises as the truck speeds up";
        EXPECT_LT(needle->rotation, 135.0f) << "the needle has moved clockwise";
        lastShown = shown;
    }

    // Backing up: brake to a stop, then the brake pedal reverses.
    release(forwardPedal());
    press(backPedal());
    ASSERT_TRUE(runUntil(
        [&]
        {
            const gh::SceneObject& t = truck();
            // The velocity along the truck's forward axis is negative only when it rolls
            // backwards, so braking or standing still does not end the wait.
            return glm::dot(body().velocity(), t.transform().forward()) < -1.0f;
        },
        30.0f));
    run(0.5f);
    expectShowsTheTruck("R");
}

TEST_F(DashboardFixture, ReadsWhicheverTruckIsThePlayersNow)
{
    build();
    press(forwardPedal());
    run(3.0f);
    // The first truck must show a speed other than 0, or the swap could pass with a stale figure.
    ASSERT_NE(speed->text, "0");
    // The level swaps trucks: the moving one is switched off, another one tagged Player stands still.
    gh::SceneObject& other = *engine.activeScene().findObject("Opponent", true);
    // For a moment two objects may carry the tag; no frame runs until the first truck is switched
    // off.
    other.setTag("Player");
    other.setActive(true);
    // With its computer driver disabled, the other truck is not driven away.
    if (auto* driver = other.getComponent<ComputerDriver>())
        driver->setEnabled(false);
    truck().setActive(false);
    engine.runFrame(gh::Time::kFixedStep);
    EXPECT_EQ(speed->text, std::to_string(Dashboard::ShownSpeed(other.getComponent<CarController>()->CurrentSpeed())));
    EXPECT_EQ(gear->text, "1");
}

} // namespace
