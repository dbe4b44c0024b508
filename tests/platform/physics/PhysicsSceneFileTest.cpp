/*
 * Loads physics components from scene JSON and checks both the values that arrive and the messages
 * for bad ones. The fixture registers the physics types, then builds a reader on them. build()
 * wraps a list of objects into a whole scene, and error() runs the same path but turns a load
 * failure into its message. The failure tests are tables that put one bad component at a time on
 * an object called "thing".
 */
#include "PhysicsFixture.h"
#include "platform/core/SceneSource.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/physics/WheelCollider.h"
#include "platform/reflect/AssetRegistry.h"
#include "platform/reflect/SceneFileReader.h"
#include "platform/reflect/TypeRegistry.h"

namespace
{

struct PhysicsSceneFile : PhysicsFixture
{
    gh::TypeRegistry types;
    gh::AssetRegistry assets{"/nonexistent"};
    std::unique_ptr<gh::SceneFileReader> reader;

    PhysicsSceneFile()
    {
        gh::registerPhysicsTypes(types);
        // The reader is made here rather than as a plain member so that the physics types are
        // registered first.
        reader = std::make_unique<gh::SceneFileReader>(types, assets);
    }
    std::unique_ptr<gh::Scene> build(const gh::Json& objects)
    {
        return reader->buildFromJson(engine, {{"scene", "T"}, {"objects", objects}}, "t.json");
    }
    // Returns the message of the load error, or an empty string when the scene loads. A value
    // wrongly accepted therefore fails the caller's search for a phrase. Other exceptions pass
    // through and fail the test.
    std::string error(const gh::Json& objects)
    {
        try
        {
            (void)build(objects);
        }
        catch (const gh::SceneLoadError& e)
        {
            return e.what();
        }
        return "";
    }
};

TEST_F(PhysicsSceneFile, WheelAndTerrainFieldsAreReadFromTheScene)
{
    auto scene = build(
        {{{"id", "car"},
          {"components", {{{"type", "RigidBody"}, {"mass", 900}}}},
          {"children",
           {{{"id", "w"},
             {"components",
              {{{"type", "WheelCollider"},
                {"radius", 0.45},
                {"forwardFriction", {{"extremumSlip", 0.3}, {"stiffness", 1.2}}}}}}}}}},
         {{"id", "ground"},
          {"components", {{{"type", "TerrainCollider"}, {"size", {40, 60}}, {"cellSize", 20}, {"slope", {0, 0.1}}}}}}});
    // The wheel sits on a child of the car, so finding it by id also shows that nested children
    // are built.
    const auto* wheel = scene->findByFileId("w")->getComponent<gh::WheelCollider>();
    EXPECT_FLOAT_EQ(wheel->radius, 0.45f);
    EXPECT_FLOAT_EQ(wheel->forwardFriction.extremumSlip, 0.3f);
    EXPECT_FLOAT_EQ(wheel->forwardFriction.stiffness, 1.2f);
    EXPECT_FLOAT_EQ(wheel->forwardFriction.asymptoteValue, 0.5f); // unset keys keep their default
    auto* terrain = scene->findByFileId("ground")->getComponent<gh::TerrainCollider>();
    const gh::HeightField& grid = terrain->heightField();
    // The grid has points on both edges: 40 / 20 + 1 = 3 columns and 60 / 20 + 1 = 4 rows. At the
    // far edge the slope of 0.1 gives a height of 60 * 0.1 = 6.
    EXPECT_EQ(grid.columns, 3);
    EXPECT_EQ(grid.rows, 4);
    EXPECT_FLOAT_EQ(grid.heightAt(0, 60), 6.0f);
}

TEST_F(PhysicsSceneFile, BadValuesAreLoadErrorsNamingObjectAndField)
{
    struct Row
    {
        gh::Json component;
        std::string mentions;
    };
    // Each row has one fault next to otherwise default fields. The asymptoteSlip of 0.1 fails
    // against the extremumSlip left at its default, so the check covers the completed curve and
    // not just the keys given. The mesh has a single vertex, which makes 0 the only valid index.
    const Row rows[] = {
        {{{"type", "RigidBody"}, {"mass", 0}}, "mass must be above 0"},
        {{{"type", "WheelCollider"}, {"forwardFriction", {{"grip", 1}}}}, "unknown friction curve key 'grip'"},
        {{{"type", "WheelCollider"}, {"radius", -1}}, "radius and mass must be above 0"},
        {{{"type", "WheelCollider"}, {"rollingResistance", -0.1}}, "rollingResistance must not be negative"},
        {{{"type", "WheelCollider"}, {"sidewaysFriction", {{"asymptoteSlip", 0.1}}}},
         "0 < extremumSlip <= asymptoteSlip"},
        {{{"type", "WheelCollider"}, {"forwardFriction", {{"stiffness", -1}}}}, "must be finite and not negative"},
        {{{"type", "CapsuleCollider"}, {"direction", 3}}, "direction must be 0 (x), 1 (y) or 2 (z)"},
        {{{"type", "TerrainCollider"}, {"cellSize", 0}}, "cellSize must be above 0"},
        {{{"type", "MeshCollider"}, {"vertices", {{0, 0, 0}}}, {"triangles", {0, 0, 1}}}, "triangle index 1"},
    };
    for (const Row& row : rows)
    {
        const std::string message = error({{{"id", "thing"}, {"components", {row.component}}}});
        EXPECT_NE(message.find(row.mentions), std::string::npos) << message;
        // The message must also name the object, so that a fault can be found in a large scene.
        EXPECT_NE(message.find("object 'thing'"), std::string::npos) << message;
    }
}

TEST_F(PhysicsSceneFile, AHugeBadValueIsQuotedShort)
{
    // An array of 100000 numbers would take about 200000 characters if quoted whole.
    const gh::Json huge(std::vector<int>(100000, 7));
    const std::pair<gh::Json, const char*> rows[] = {
        {{{"type", "WheelCollider"}, {"forwardFriction", huge}}, "expected a friction curve object, got [7,7,"},
        {{{"type", "BoxCollider"}, {"surface", huge}}, "expected a ground surface"},
    };
    for (const auto& [component, mentions] : rows)
    {
        const std::string message = error({{{"id", "thing"}, {"components", {component}}}});
        // The output on failure is cut as well, so a message that did quote everything would not
        // flood the test log.
        EXPECT_NE(message.find(mentions), std::string::npos) << message.substr(0, 300);
        EXPECT_LT(message.size(), 400u) << message.substr(0, 300);
    }
}

} // namespace
