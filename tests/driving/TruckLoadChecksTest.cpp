/*
 * Builds small JSON scenes with the fixture's reader and checks the outcome of loading alone,
 * without driving a truck. Bad tuning, and a CarUserControl without its CarController, must end in
 * a SceneLoadError, while the roster prefabs must build without an exception. The error tests
 * search the message for fixed pieces of text, so rewording those errors means changing the
 * expectations here too.
 */
#include "ProvingGround.h"
#include "platform/core/SceneSource.h"

namespace
{
using TruckLoadChecks = ProvingGroundFixture;

struct BadTuning
{
    gh::Json carFields;
    std::string mentions;
};

TEST_F(TruckLoadChecks, ValuesTheDriveModelReliesOnAreCheckedWhenTheSceneLoads)
{
    // Zero and -20 show that the top speed's bound is itself refused; 1.5 and -0.1 lie on either
    // side of the traction range. The null entries pin the index in the message, counted from 0.
    // "#spare" does name a wheel collider, but one on another object, so it passes as present and
    // fails as not attached.
    const BadTuning rows[] = {
        {{{"m_Topspeed", 0}}, "m_Topspeed must be above 0"},
        {{{"m_Topspeed", -20}}, "m_Topspeed must be above 0"},
        {{{"m_TractionControl", 1.5}}, "m_TractionControl must be within 0"},
        {{{"m_TractionControl", -0.1}}, "m_TractionControl must be within 0"},
        {{{"m_WheelColliders", {"#lorry/truck/wheelFL", "#lorry/truck/wheelFR", nullptr, "#lorry/truck/wheelRR"}}},
         "m_WheelColliders[2] is missing"},
        {{{"m_WheelEffects", {"#lorry/truck/wheelFL", "#lorry/truck/wheelFR", "#lorry/truck/wheelRL", nullptr}}},
         "m_WheelEffects[3] is missing"},
        {{{"m_WheelColliders", {"#lorry/truck/wheelFL", "#lorry/truck/wheelFR", "#lorry/truck/wheelRL", "#spare"}}},
         "m_WheelColliders[3] is not attached to the truck's rigid body"},
    };
    for (const BadTuning& row : rows)
    {
        gh::Json car = row.carFields;
        car["type"] = "CarController";
        const gh::Json scene = {
            {"scene", "Checks"},
            {"objects",
             {{{"id", "lorry"}, {"prefab", "trucks/truck4"}, {"name", "Lorry"}, {"components", {car}}},
              {{"id", "spare"}, {"components", {{{"type", "WheelCollider"}}}}}}}};
        try
        {
            (void)reader->buildFromJson(engine, scene, "checks.json");
            // Reached only if the build did not throw. The failure is recorded without leaving the
            // loop, so the remaining rows still run.
            ADD_FAILURE() << "no load error for " << row.carFields.dump();
        }
        catch (const gh::SceneLoadError& e)
        {
            const std::string message = e.what();
            EXPECT_NE(message.find(row.mentions), std::string::npos) << message;
            // Name and id differ only in their first letter, so the two searches tell which of
            // them the message quotes where.
            EXPECT_NE(message.find("truck 'Lorry'"), std::string::npos) << message;
            EXPECT_NE(message.find("object 'lorry'"), std::string::npos) << message;
        }
    }
}

TEST_F(TruckLoadChecks, TruckInputNeedsADriveModel)
{
    const gh::Json scene = {
        {"scene", "Checks"},
        {"objects", {{{"id", "cart"}, {"name", "Cart"}, {"components", {{{"type", "CarUserControl"}}}}}}}};
    try
    {
        (void)reader->buildFromJson(engine, scene, "checks.json");
        ADD_FAILURE() << "no load error";
    }
    catch (const gh::SceneLoadError& e)
    {
        EXPECT_NE(std::string(e.what()).find("truck 'Cart': CarUserControl needs a CarController"), std::string::npos)
            << e.what();
    }
}

TEST_F(TruckLoadChecks, EveryTruckOfTheRosterLoads)
{
    for (int n = 1; n <= 17; ++n)
    {
        const gh::Json scene = {{"scene", "Roster"},
                                {"objects", {{{"id", "t"}, {"prefab", "trucks/truck" + std::to_string(n)}}}}};
        EXPECT_NO_THROW((void)reader->buildFromJson(engine, scene, "roster.json")) << n;
    }
}

} // namespace
