/*
 * Checks which numbers, written as text, are accepted by script commands and by command line
 * options, and what the refusal says. Each script case gets its own engine with one Meter on an
 * object called Gauge; beforeFrame and runFrame then take turns until the script makes the engine
 * quit, and the exit code and failure text give the result. The command line cases need no engine,
 * since parseCommandLine returns the error and the options directly. In both tables the accepted
 * values sit on the bounds, so a limit that is off by one shows up.
 */
#include "app/GameSetup.h"
#include "platform/app/CommandLine.h"
#include "platform/app/ScriptRunner.h"
#include "platform/app/internal/ScriptRunnerAccess.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/input/Axes.h"
#include "platform/reflect/TypeRegistry.h"

#include <gtest/gtest.h>

namespace
{

// Offers scripts a number, a text, an operation taking an int and a static field, since each takes
// its argument by its own rule. Scripts reach the members by the names given in describe;
// `lastFill` is not among them.
class Meter : public gh::Component
{
public:
    static void describe(gh::TypeBuilder<Meter>& t)
    {
        t.field("level", &Meter::level)
            .field("name", &Meter::name)
            .operation("FillBy", &Meter::FillBy)
            .staticField("fills", &Meter::fills);
    }
    void FillBy(int n) { lastFill = n; }
    float level = 0.0f;
    std::string name = "fuel";
    int lastFill = 0;
    // Shared by the Meters of all cases, unlike the other fields, which start afresh with each
    // engine. The one row that sets it is refused, so it stays 0.
    static inline int fills = 0;
};

TEST(ScriptNumbers, EveryNumberIsCheckedForKindRangeAndFiniteness)
{
    struct Case
    {
        const char* script;
        int status;          // 2: refused as a bad command, 1: a failed expectation, 0: accepted
        const char* message; // part of the failure message ("" when accepted)
    };
    // Status 2 means that the command itself is wrong, status 1 that it was understood but did not
    // hold. So `12` for the text field `name` gives 1, as it is a proper text that differs from
    // "fuel", while `full` for the number `level` gives 2. The bounds differ by command: 2e6 is
    // 2000000 and exceeds the 1000000 seconds of `wait`, and 99999999999 does not fit the int of
    // FillBy.
    const Case cases[] = {
        {"wait nan\n", 2, "t.script:1: the seconds to wait must be a number from 0 to 1000000, got 'nan' (wait nan)"},
        {"wait 1e400\n", 2, "t.script:1: the seconds to wait must be a number from 0 to 1000000, got '1e400'"},
        {"wait inf\n", 2, "the seconds to wait must be a number from 0 to 1000000, got 'inf'"}, // never ends
        {"wait -1\n", 2, "the seconds to wait must be a number from 0 to 1000000, got '-1'"},
        {"wait 2e6\n", 2, "got '2e6'"},   // finite but beyond the bound
        {"wait 0x10\n", 2, "got '0x10'"}, // hex is not a decimal number
        {"wait frames 99999999999999999999\n", 2,
         "t.script:1: the frames to wait must be a whole number from 0 to 1000000000, got '99999999999999999999'"},
        {"wait frames 1.5\n", 2, "the frames to wait must be a whole number"},
        {"wait frames +3\n", 2, "the frames to wait must be a whole number"}, // no '+' sign
        {"call Meter.FillBy 99999999999\n", 2,
         "t.script:1: the argument must be a whole number from -2147483648 to 2147483647, got '99999999999'"},
        {"call Meter.FillBy 2.5\n", 2, "the argument must be a whole number"}, // not cut to 2
        {"axis Horizontal nan\n", 2, "t.script:1: the axis value must be a number from -1 to 1, got 'nan'"},
        {"axis Horizontal 1.5\n", 2, "the axis value must be a number from -1 to 1, got '1.5'"}, // refused, not clamped
        {"axis Horizontal -inf\n", 2, "the axis value must be a number from -1 to 1"},
        {"expect timescale abc\n", 2, "t.script:1: the time scale must be a number from 0 to 100, got 'abc'"},
        {"expect \"Gauge\".Meter.level 0 within nan\n", 2, "the seconds of 'within' must be a number from 0 to"},
        {"expect \"Gauge\".Meter.level 1 within 1e400\n", 2, "the seconds of 'within' must be a number"},
        {"expect Gauge.Meter.level full\n", 2, "t.script:1: Meter.level is a number, got 'full'"},
        {"expect Gauge.Meter.enabled yes\n", 2, "'enabled' is true or false, got 'yes'"},
        {"expect Meter.fills 1e400\n", 2, "'1e400' is not a finite number"},
        {"expect Meter.fills 99999999999999999999\n", 2, "'99999999999999999999' is out of range for a whole number"},
        {"set Meter.fills nan\n", 2, "'nan' is not a finite number"},
        {"expect Gauge.Meter.name 12\n", 1, "expected \"12\", got \"fuel\""}, // a text field reads the word as text
        {"wait 0\nwait frames 0\naxis Horizontal 1\naxis Horizontal -1\ncall Meter.FillBy -2147483648\n"
         "expect timescale 1\nexpect Gauge.Meter.name fuel\nexpect Gauge.Meter.level 0 within 0\n",
         0, ""}, // the bounds themselves are accepted
    };
    // Describes types and holds no objects, so one registry serves the engines of all cases.
    gh::TypeRegistry types;
    types.add<Meter>("Meter");
    for (const auto& c : cases)
    {
        gh::Engine engine;
        engine.log().setEcho(false);
        engine.setService(std::make_shared<gh::Axes>());
        engine.activeScene().createObject("Gauge").addComponent<Meter>();
        gh::ScriptRunner runner(engine, types, {});
        // Loading must succeed for the faulty scripts too: a bad number is refused when its
        // command runs, in the loop below. The name given here is the one that starts the
        // messages, as in "t.script:1:".
        ASSERT_EQ(gh::ScriptRunnerAccess::loadText(runner, c.script, "t.script"), "");
        // The limit of 10 frames turns a script that would go on waiting, such as `wait inf` if it
        // were accepted, into a failed expectation instead of a test that hangs.
        for (int frame = 0; frame < 10 && !engine.quitRequested(); ++frame)
        {
            // The runner goes first in each round, so what a command does is in place when the
            // frame runs.
            runner.beforeFrame();
            engine.runFrame(1.0f / 60.0f);
        }
        EXPECT_TRUE(engine.quitRequested()) << "the script never ended: " << c.script;
        EXPECT_EQ(engine.exitCode(), c.status) << c.script;
        if (*c.message == '\0')
            EXPECT_EQ(runner.failure(), "") << c.script;
        else
            EXPECT_NE(runner.failure().find(c.message), std::string::npos) << "got: " << runner.failure();
    }
}

TEST(CommandLineNumbers, OptionValuesAreCheckedForKindAndRange)
{
    struct Case
    {
        std::vector<std::string> args;
        const char* error; // part of the usage error ("" when accepted)
    };
    // Whole numbers are taken strictly: a plus sign, a space on either side, a decimal point, an
    // exponent or a hex prefix is refused, even where the value would be in range, as with "5.0".
    // An empty value has a message of its own, which comes in place of the range.
    const Case cases[] = {
        {{"--truck", "+5"}, "--truck must be a whole number from 1 to 17, got '+5'"},
        {{"--truck", " 5"}, "--truck must be a whole number from 1 to 17, got ' 5'"},
        {{"--truck", "5 "}, "--truck must be a whole number from 1 to 17, got '5 '"},
        {{"--truck", "5.0"}, "--truck must be a whole number"},
        {{"--truck", "0"}, "--truck must be a whole number from 1 to 17, got '0'"},
        {{"--truck", "18"}, "--truck must be a whole number from 1 to 17, got '18'"},
        {{"--scene", ""}, "option --scene needs a value, got ''"},
        {{"--script", ""}, "option --script needs a value, got ''"},
        {{"--frames", "ten"}, "--frames must be a whole number from 0 to 1000000000, got 'ten'"},
        {{"--frames", "-3"}, "--frames must be a whole number from 0 to 1000000000, got '-3'"},
        {{"--frames", "99999999999999999999"}, "got '99999999999999999999'"}, // overflow, not saturated
        {{"--frames", "1e3"}, "--frames must be a whole number"},
        {{"--frames", "0x10"}, "--frames must be a whole number"},
        {{"--frames", ""}, "option --frames needs a value, got ''"},
        {{"--frames", "0"}, ""},
        {{"--frames", "1000000000"}, ""},
        {{"--truck", "1"}, ""},
        {{"--truck", "17"}, ""},
    };
    for (const auto& c : cases)
    {
        // The range 1 to 17 belongs to the game's truck option, which has to be passed in;
        // `--frames` is known without it, as the first check after the loop shows. Every row is an
        // option and its value, so args[1] exists.
        const gh::ParsedCommandLine parsed = gh::parseCommandLine(c.args, truckOption());
        if (*c.error == '\0')
            EXPECT_EQ(parsed.error, "") << c.args[1];
        else
            EXPECT_NE(parsed.error.find(c.error), std::string::npos) << "'" << c.args[1] << "' gave: " << parsed.error;
    }
    // The table shows only that the upper bounds raise no error; these two lines check that the
    // values arrive unchanged.
    EXPECT_EQ(gh::parseCommandLine({"--frames", "1000000000"}).options.frames, 1000000000L);
    EXPECT_EQ(gh::parseCommandLine({"--truck", "17"}, truckOption()).options.choice, 17);
}

} // namespace
