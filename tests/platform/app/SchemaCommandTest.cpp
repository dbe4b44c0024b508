/*
 * Runs the schema command on the platform's registered types and checks its status and what it
 * prints. The fixture fills the registry before each test, and `run` passes the arguments on and
 * catches normal and error output in two separate streams. A known type or no argument gives
 * status 0 and a listing, anything else status 2.
 */
#include "platform/app/SchemaCommand.h"

#include "platform/app/PlatformTypes.h"
#include "platform/reflect/AssetRegistry.h"
#include "platform/reflect/SceneFileReader.h"
#include "platform/reflect/TypeRegistry.h"

#include <gtest/gtest.h>
#include <sstream>

namespace
{

struct SchemaCommand : ::testing::Test
{
    // The reader is built from the two registries, so they are declared before it.
    gh::TypeRegistry types;
    gh::AssetRegistry assets{"."};
    gh::SceneFileReader reader{types, assets};
    void SetUp() override { gh::registerPlatformTypes(types, assets, reader); }

    // Runs `gearhaul schema ARGS`; returns the status, with what it printed in `out` and `err`.
    int run(const std::vector<std::string>& args)
    {
        // Both streams are emptied first, so the checks after a call see the output of that call
        // alone.
        out.str("");
        err.str("");
        return gh::runSchemaCommand(types, args, out, err);
    }
    std::ostringstream out, err;
};

// A component lists its fields with kinds and defaults, and its operations; a value read from files lists
// its fields and blocks.
TEST_F(SchemaCommand, OneTypeListsItsFieldsDefaultsBlocksAndOperations)
{
    // The lines are parts that must occur somewhere in the output, not the full listing, so a new
    // field does not break a row. The newline at the end of a line pins its default: `= 60` would
    // not match `= 600`.
    const struct
    {
        const char* type;
        std::vector<std::string> lines;
    } rows[] = {
        {"AudioSource",
         {"AudioSource (component)\n", "  fields:\n", "    clip: asset = null\n", "    loop: bool = false\n",
          "  operations:\n", "    Play()\n", "    Stop()\n"}},
        {"RenderSettings",
         {"RenderSettings (data)\n", "    fog.start: float = 60\n", "    sun: vector = [-0.4,-1,-0.3]\n", "  blocks:\n",
          "    fog: an object of its fog.* fields, or true, false\n"}},
        {"AdSettings", {"AdSettings (data)\n", "    applicationId: text = \"\" (required)\n"}},
        {"Material",
         {"    shading: \"lit\" | \"unlit\" = \"lit\"\n", "    terrain: an object of its terrain.* fields\n"}},
        {"WheelCollider",
         {"    forwardFriction: friction curve = {\"asymptoteSlip\":0.8,\"asymptoteValue\":0.5,\"extremumSlip\":0.4,"
          "\"extremumValue\":1,\"stiffness\":1}\n"}},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.type);
        EXPECT_EQ(run({row.type}), 0);
        EXPECT_TRUE(out.str().starts_with(row.type)) << out.str();
        for (const std::string& line : row.lines)
            EXPECT_NE(out.str().find(line), std::string::npos) << line << "\nin:\n" << out.str();
        EXPECT_EQ(err.str(), "");
    }
}

TEST_F(SchemaCommand, WithoutATypeListsEveryRegisteredTypeAndRefusesAnUnknownOne)
{
    EXPECT_EQ(run({}), 0);
    size_t listed = 0;
    // The name must stand at the start of a line and be followed by " (", so a type whose name
    // ends another's is not counted through it. The first line has no newline before it, hence the
    // second condition.
    for (const gh::TypeInfo* type : types.all())
        listed += out.str().find("\n" + type->name + " (") != std::string::npos || out.str().starts_with(type->name);
    EXPECT_EQ(listed, types.all().size());
    // A refusal goes to the error stream alone, leaving the normal output empty for whoever reads
    // it.
    EXPECT_EQ(run({"Lamp"}), 2);
    EXPECT_EQ(err.str(), "gearhaul: schema: no type 'Lamp' is registered\n");
    EXPECT_EQ(out.str(), "");
    // The command takes one type at most, so two names are refused with the same status.
    EXPECT_EQ(run({"Camera", "Light"}), 2);
}

} // namespace
