#include "GameplayFixture.h"
#include "gameplay/FuelTimer.h"
#include "platform/reflect/AssetRegistry.h"
#include "platform/reflect/SceneFileReader.h"
#include "platform/ui/Image.h"

namespace
{

struct FuelTest : GameplayFixture
{
    FuelTimer* gauge = nullptr;
    gh::Image* bar = nullptr;
    gh::Handle<gh::SceneObject> fuelText, tankFullText, pumpBell, accelerator, brake;

    /// The gauge with its labels, bell and pedals as the scene authors them; it starts with the next frame.
    void makeGauge(float maxTime = 20.0f)
    {
        fuelText = make("Fuel", false);
        tankFullText = make("Tank full");
        pumpBell = make("Pump bell");
        accelerator = make("Accelerator", false);
        brake = make("Brake", false);
        auto& o = *make("Gauge", false);
        bar = &o.addComponent<gh::Image>();
        bar->fillAmount = 0.5f;
        gauge = &o.addComponent<FuelTimer>();
        gauge->maxTime = maxTime;
        gauge->fuelText = fuelText;
        gauge->tankFullText = tankFullText;
        gauge->pumpBellSound = pumpBell;
        gauge->acceleratie = accelerator;
        gauge->frana = brake;
        o.setActive(true);
    }
    float level() const { return working<float>(*gauge, "FuelTimer", "timeLeft"); }
    GasStationBox& station(const std::string& name, glm::vec3 position = {0, 0, 0}, glm::vec3 size = {1, 1, 1})
    {
        gh::SceneObject& o = triggerBox(name, position, size);
        auto& s = o.addComponent<GasStationBox>();
        o.setActive(true);
        return s;
    }
};

TEST_F(FuelTest, TheGaugeStartsFullWithTheTankFullSignsOff)
{
    makeGauge();
    station("Station");
    GasStationBox::charging = true; // left over from an earlier visit
    frames(1, 0.02f);
    EXPECT_FLOAT_EQ(level(), 20.0f);
    EXPECT_FALSE(GasStationBox::charging) << "a station clears the flag when it starts";
    EXPECT_FALSE(tankFullText->activeSelf());
    EXPECT_FALSE(pumpBell->activeSelf());
    EXPECT_FALSE(fuelText->activeSelf()) << "shown by the start, hidden by the first step: the tank is not below full";
    EXPECT_TRUE(accelerator->activeSelf());
    EXPECT_TRUE(brake->activeSelf());
}

TEST_F(FuelTest, StandingInAStationFillsPastTheFullMarkOnce)
{
    struct Row
    {
        float timeScale;
        int frames; // of 0.02 s inside the station
        float level;
        bool tankFull;
    };
    const Row rows[] = {
        {1.0f, 1, 20.6f, true}, // one frame of refuelling takes it past the mark, and the signs come on
        {1.0f, 2, 20.6f, true}, // past the mark nothing more is added
        {1.0f, 50, 20.6f, true},
        {0.0f, 5, 20.0f, false}, // paused: the level stands still
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE("row " + std::to_string(&row - rows));
        makeGauge();
        GasStationBox& s = station("Station");
        frames(1, 0.02f);
        s.onTriggerEnter(*truck);
        engine.time().setTimeScale(row.timeScale);
        frames(row.frames, 0.02f);
        EXPECT_NEAR(level(), row.level, 1e-4f);
        EXPECT_NEAR(bar->fillAmount, row.level / 20.0f, 1e-5f);
        EXPECT_EQ(tankFullText->activeSelf(), row.tankFull);
        EXPECT_EQ(pumpBell->activeSelf(), row.tankFull);
        EXPECT_FALSE(fuelText->activeSelf());
        engine.time().setTimeScale(1.0f);
        s.onTriggerExit(*truck);
        gauge->object().destroy();
    }
}

TEST_F(FuelTest, ChargingFollowsThePlayersCollidersInAndOutOfTheStations)
{
    struct Step
    {
        int station; // 0 or 1
        bool enter;
        gh::SceneObject* collider;
    };
    struct Row
    {
        std::vector<Step> steps;
        bool charging;
    };
    const auto rows = [this]
    {
        return std::vector<Row>{
            {{{0, true, truck}}, true},                                              // the truck drives in
            {{{0, true, crate}}, false},                                             // other objects do not charge
            {{{0, true, truck}, {0, false, crate}}, true},                           // nor end the charging
            {{{0, true, truck}, {0, false, truck}}, false},                          // leaving ends it
            {{{0, true, truck}, {1, true, truck}, {0, false, truck}}, false},        // leaving either of two
            {{{0, true, truck}, {0, true, wheelLeft}, {0, false, wheelLeft}}, true}, // a part of the truck still in
            {{{0, true, wheelLeft}, {0, true, wheelRight}, {0, false, wheelLeft}, {0, false, wheelRight}},
             false},                                       // the truck's last collider left
            {{{0, false, truck}, {0, true, truck}}, true}, // an exit without an entry counts nothing
        };
    };
    const std::vector<Row> table = rows();
    for (size_t i = 0; i < table.size(); ++i)
    {
        const Row& row = table[i];
        SCOPED_TRACE("row " + std::to_string(i));
        GasStationBox* stations[] = {&station("A"), &station("B")};
        frames(1);
        for (const Step& step : row.steps)
        {
            if (step.enter)
                stations[step.station]->onTriggerEnter(*step.collider);
            else
                stations[step.station]->onTriggerExit(*step.collider);
        }
        EXPECT_EQ(GasStationBox::charging, row.charging);
        for (GasStationBox* s : stations)
            s->object().destroy();
        GasStationBox::charging = false;
    }
}

// Two overlapping stations, A over x −5 … 5 and B over x 1 … 11; the truck is placed where the physics
// world finds it.
TEST_F(FuelTest, ADrivenTruckChargesInsideAStationAndStopsOnLeavingEither)
{
    makeGauge();
    station("A", {0, 0, 0}, {10, 4, 10});
    station("B", {6, 0, 0}, {10, 4, 10});
    place(*crate, {0, 0, 0});
    frames(2, 0.02f);
    EXPECT_FALSE(GasStationBox::charging) << "the crate in the station charges nothing";

    place(*truck, {3, 0, 0}); // in both
    frames(1, 0.02f);
    EXPECT_TRUE(GasStationBox::charging);
    EXPECT_TRUE(tankFullText->activeSelf());
    EXPECT_NEAR(level(), 20.6f, 1e-4f);

    place(*truck, {9, 0, 0}); // out of A, still in B
    frames(1, 0.02f);
    EXPECT_FALSE(GasStationBox::charging);
    place(*truck, {30, 0, 0});
    frames(1, 0.02f);
    place(*truck, {9, 0, 0}); // into B alone
    frames(1, 0.02f);
    EXPECT_TRUE(GasStationBox::charging);
    place(*truck, {30, 0, 0});
    frames(1, 0.02f);
    EXPECT_FALSE(GasStationBox::charging);
}

TEST_F(FuelTest, AFullMarkAtOrBelowZeroIsALoadError)
{
    gh::AssetRegistry assets(GEARHAUL_SOURCE_DIR "/assets");
    gh::SceneFileReader reader(types, assets);
    struct Row
    {
        double maxTime;
        bool loads;
    };
    const Row rows[] = {
        {20.0, true},   // the default
        {0.5, true},    // any level above 0
        {0.0, false},   // the gauge divides by it
        {-20.0, false}, // a negative mark
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.maxTime);
        const gh::Json scene = {
            {"scene", "Fuel"},
            {"objects", {{{"id", "gauge"}, {"components", {{{"type", "FuelTimer"}, {"maxTime", row.maxTime}}}}}}}};
        try
        {
            (void)reader.buildFromJson(engine, scene, "fuel.json");
            EXPECT_TRUE(row.loads);
        }
        catch (const gh::SceneLoadError& e)
        {
            EXPECT_FALSE(row.loads) << e.what();
            const std::string message = e.what();
            EXPECT_NE(message.find("fuel.json"), std::string::npos) << message;
            EXPECT_NE(message.find("object 'gauge'"), std::string::npos) << message;
            EXPECT_NE(message.find("maxTime"), std::string::npos) << message;
        }
    }
}

} // namespace
