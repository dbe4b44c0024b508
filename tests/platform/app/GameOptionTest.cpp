// The command line knows only the engine's options; a game adds its own numbered option, which is read
// into Options::choice within its range and listed in --help.
#include "platform/app/CommandLine.h"

#include <gtest/gtest.h>
#include <string>

namespace
{

const gh::NumberOption kLevel{{"--level", 1, 4, true}, "--level N           start at level N"};

TEST(GameOption, WithoutOneTheEngineKnowsNoGameOption)
{
    EXPECT_NE(gh::parseCommandLine({"--level", "2"}).error.find("unknown option '--level'"), std::string::npos);
    EXPECT_NE(gh::parseCommandLine({"--truck", "2"}).error.find("unknown option '--truck'"), std::string::npos);
    EXPECT_EQ(gh::usageText().find("--level"), std::string::npos);
}

TEST(GameOption, IsReadWithinItsRangeAndListedInTheHelp)
{
    struct Case
    {
        const char* value;
        int choice;        // what Options::choice holds when accepted
        const char* error; // part of the usage error ("" when accepted)
    };
    const Case cases[] = {
        {"1", 1, ""},
        {"4", 4, ""},
        {"0", 0, "--level must be a whole number from 1 to 4, got '0'"},
        {"5", 0, "--level must be a whole number from 1 to 4, got '5'"},
        {"2.5", 0, "--level must be a whole number"},
    };
    for (const Case& c : cases)
    {
        const gh::ParsedCommandLine parsed = gh::parseCommandLine({"--level", c.value}, kLevel);
        if (*c.error == '\0')
        {
            EXPECT_EQ(parsed.error, "") << c.value;
            EXPECT_EQ(parsed.options.choice, c.choice) << c.value;
        }
        else
            EXPECT_NE(parsed.error.find(c.error), std::string::npos) << c.value << " gave: " << parsed.error;
    }
    EXPECT_EQ(gh::parseCommandLine({"--frames", "3"}, kLevel).options.choice, 0) << "not given: 0";
    EXPECT_NE(gh::usageText(kLevel).find("\n  --level N           start at level N\n"), std::string::npos);
}

} // namespace
