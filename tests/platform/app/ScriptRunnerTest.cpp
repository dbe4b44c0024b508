/*
 * Checks that a text script can drive a running engine, and that what goes wrong is reported with
 * an exit status and a message. A test loads a script through ScriptRunnerAccess, then alternates
 * beforeFrame, where the runner works on its commands, with runFrame, which moves game time on,
 * until the engine is asked to quit. Scripts reach the small Gauge component by its registered
 * names, and tests read the same object from C++. Further tests cover the command line parser and
 * the script help text.
 */
#include "platform/app/ScriptRunner.h"

#include "app/GameSetup.h"
#include "platform/app/CommandLine.h"
#include "platform/app/internal/ScriptRunnerAccess.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/input/Axes.h"
#include "platform/reflect/TypeRegistry.h"

#include <gtest/gtest.h>

namespace
{

// Has just enough members to give scripts a number, a text, a static field and operations with and
// without an argument. `rising` is not registered, so tests set it directly.
class Gauge : public gh::Component
{
public:
    static void describe(gh::TypeBuilder<Gauge>& t)
    {
        t.field("level", &Gauge::level)
            .field("name", &Gauge::name)
            .operation("Fill", &Gauge::Fill)
            .operation("FillBy", &Gauge::FillBy)
            .staticField("fills", &Gauge::fills);
    }
    void Fill() { level = 1.0f; }
    void FillBy(int n) { level += 0.1f * static_cast<float>(n); }
    void update() override
    {
        // While rising, the level counts updates in steps of 0.1, so it tells a test how many
        // frames have run: 2.0 after 20, 3.0 after 30.
        if (rising)
            level += 0.1f;
    }
    float level = 0.0f;
    std::string name = "fuel";
    bool rising = false;
    static inline int fills = 0;
};

struct ScriptFixture : ::testing::Test
{
    gh::Engine engine;
    gh::TypeRegistry types;
    Gauge* gauge = nullptr;

    void SetUp() override
    {
        engine.log().setEcho(false);
        engine.setService(std::make_shared<gh::Axes>());
        types.add<Gauge>("Gauge");
        auto& o = engine.activeScene().createObject("Fuel gauge");
        gauge = &o.addComponent<Gauge>();
        engine.activeScene().createObject("Hidden").setActive(false);
        // Static, so a value set by a script would otherwise carry over into the next test of the
        // same process.
        Gauge::fills = 0;
    }
    // Runs the script to its end (at most 600 frames); returns the exit status.
    int runScript(const std::string& text, std::string* failure = nullptr)
    {
        gh::ScriptRunner runner(engine, types, {});
        EXPECT_EQ(gh::ScriptRunnerAccess::loadText(runner, text, "t.script"), "");
        // 600 frames of 1/60 s are ten seconds of game time, a limit that keeps a script that
        // never finishes from hanging the test.
        for (int frame = 0; frame < 600 && !engine.quitRequested(); ++frame)
        {
            runner.beforeFrame();
            // beforeFrame may end the script; skipping the frame then leaves the game as the last
            // command saw it, which the level checks rely on.
            if (!engine.quitRequested())
                engine.runFrame(1.0f / 60.0f);
        }
        if (failure)
            *failure = runner.failure();
        return engine.exitCode();
    }
};

TEST_F(ScriptFixture, PassingScriptDrivesTheGame)
{
    // Fill sets the level to 1.0 and FillBy 5 adds 0.5, giving 1.5; `rising` stays false, so no
    // frame in between shifts these values.
    const int status = runScript(R"(# comment line
call Gauge.Fill
expect "Fuel gauge".Gauge.level 1.0
call Gauge.FillBy 5
expect "Fuel gauge".Gauge.level 1.5
set Gauge.fills 3
expect Gauge.fills 3
set "Fuel gauge".Gauge.name "diesel tank"
expect "Fuel gauge".Gauge.name "diesel tank"
axis Horizontal -0.5
expect active Hidden false
expect timescale 1
wait frames 3
wait 0.1
)");
    EXPECT_EQ(status, 0);
    EXPECT_FLOAT_EQ(engine.service<gh::Axes>()->get("Horizontal"), -0.5f);
}

// `say` hands its words, joined, to whoever watches, in the order and at the time the script reaches them.
TEST_F(ScriptFixture, SayTellsTheWatcherEachStageWhenItIsReached)
{
    std::vector<std::string> said;
    gh::ScriptRunner::Hooks hooks;
    // Adding the level shows when the hook ran: 0 before `call Gauge.Fill` and 1 after it, which
    // the words alone could not prove.
    hooks.say = [&](const std::string& line) { said.push_back(line + " @" + std::to_string(gauge->level)); };
    gh::ScriptRunner runner(engine, types, hooks);
    ASSERT_EQ(gh::ScriptRunnerAccess::loadText(runner, "say \"The fuel gauge\" fills\ncall Gauge.Fill\nsay full\n",
                                               "t.script"),
              "");
    for (int frame = 0; frame < 10 && !engine.quitRequested(); ++frame)
    {
        runner.beforeFrame();
        engine.runFrame(1.0f / 60.0f);
    }
    EXPECT_EQ(said, (std::vector<std::string>{"The fuel gauge fills @0.000000", "full @1.000000"}));
    EXPECT_EQ(runner.linesSaid(), 2);
    EXPECT_EQ(runner.failure(), "");
}

TEST_F(ScriptFixture, WithinRetriesEachFrameUntilItHoldsOrTimeRunsOut)
{
    gauge->rising = true;
    EXPECT_EQ(runScript("expect \"Fuel gauge\".Gauge.level 2 within 1\n"), 0) << "reached after 20 frames";
    // One update too many would give 2.1, so this also proves that the script ended on the frame
    // where the value was reached. The small tolerance absorbs the rounding of twenty float
    // additions.
    EXPECT_NEAR(gauge->level, 2.0f, 1e-3f);
}

TEST_F(ScriptFixture, WithinGivesUpWhenTimeRunsOut)
{
    gauge->rising = true;
    std::string failure;
    EXPECT_EQ(runScript("expect \"Fuel gauge\".Gauge.level 100 within 0.5\n", &failure), 1);
    // Half a second is 30 updates of 0.1, hence 3.0; the tolerance allows for one frame more or
    // less.
    EXPECT_NEAR(gauge->level, 3.0f, 0.15f) << "gave up after about half a second";
    EXPECT_NE(failure.find("t.script:1: expected 100, got "), std::string::npos) << failure;
}

TEST_F(ScriptFixture, FailuresNameFileLineExpectedAndActual)
{
    // Status 1 means an expectation was evaluated and did not hold; status 2 means the command
    // could not be carried out, which includes an `expect` on an unknown object or field.
    struct Case
    {
        const char* script;
        int status;
        const char* message;
    };
    const Case cases[] = {
        {"wait frames 1\nexpect \"Fuel gauge\".Gauge.level 0.5\n", 1,
         "t.script:2: expected 0.5, got 0 (expect \"Fuel gauge\".Gauge.level 0.5)"},
        {"expect active Hidden true\n", 1, "t.script:1: expected true, got false"},
        {"\n\nfly away\n", 2, "t.script:3: unknown command"},
        {"call Gauge.Explode\n", 2, "t.script:1: Gauge has no operation 'Explode'"},
        {"call Pump.Fill\n", 2, "t.script:1: unknown type 'Pump'"},
        {"expect Tank.Gauge.level 1\n", 2, "t.script:1: no object named 'Tank'"},
        {"expect \"Fuel gauge\".Gauge.pressure 1\n", 2, "t.script:1: Gauge has no field 'pressure'"},
        {"call Gauge.FillBy\n", 2, "t.script:1: the operation takes an integer argument"},
        {"set \"Fuel gauge\".Gauge.level \"full\"\n", 2,
         "t.script:1: object 'Fuel gauge': field 'Gauge.level': expected a number, got \"full\""},
        {"tap Hidden\n", 2, "t.script:1: pointer commands need the user interface"},
    };
    for (const auto& c : cases)
    {
        // A new engine for each row, since the quit request of the row before would stop the loop
        // at once. `types` can be shared because it holds the registration of Gauge, not its
        // objects.
        gh::Engine fresh;
        fresh.log().setEcho(false);
        fresh.activeScene().createObject("Fuel gauge").addComponent<Gauge>();
        fresh.activeScene().createObject("Hidden").setActive(false);
        gh::ScriptRunner runner(fresh, types, {});
        ASSERT_EQ(gh::ScriptRunnerAccess::loadText(runner, c.script, "t.script"), "");
        for (int frame = 0; frame < 10 && !fresh.quitRequested(); ++frame)
        {
            runner.beforeFrame();
            fresh.runFrame(1.0f / 60.0f);
        }
        EXPECT_EQ(fresh.exitCode(), c.status) << c.script;
        EXPECT_NE(runner.failure().find(c.message), std::string::npos) << "got: " << runner.failure();
    }
}

TEST(ScriptParsing, UnclosedQuoteIsReportedWithItsLine)
{
    gh::Engine engine;
    gh::TypeRegistry types;
    gh::ScriptRunner runner(engine, types, {});
    // Unlike an unknown command, an unclosed quote is already found while loading, so no frame is
    // run.
    EXPECT_EQ(gh::ScriptRunnerAccess::loadText(runner, "wait 1\nexpect label Gold \"12\n", "s.script"),
              "s.script:2: a text in double quotes is not closed");
}

TEST(CommandLineParsing, OptionsAndUsageErrors)
{
    auto parsed =
        gh::parseCommandLine({"--headless", "--frames", "120", "--scene", "Race1", "--truck", "5"}, truckOption());
    EXPECT_TRUE(parsed.error.empty());
    EXPECT_TRUE(parsed.options.headless);
    EXPECT_EQ(parsed.options.frames, 120);
    EXPECT_EQ(parsed.options.scene, "Race1");
    EXPECT_EQ(parsed.options.choice, 5);
    const std::pair<std::vector<std::string>, const char*> bad[] = {
        {{"--frames"}, "option --frames needs a value"},
        {{"--frames", "-3"}, "--frames must be a whole number"},
        {{"--truck", "18"}, "--truck must be a whole number from 1 to 17"},
        {{"--fly"}, "unknown option '--fly'"},
        {{"dance"}, "unknown command 'dance'"},
    };
    for (const auto& [args, message] : bad)
        EXPECT_NE(gh::parseCommandLine(args, truckOption()).error.find(message), std::string::npos) << message;
    // Options before the first plain word are parsed; that word and what follows are kept in order
    // as the command.
    auto sub = gh::parseCommandLine({"--data-dir", "/tmp/x", "prefs", "get", "save"});
    EXPECT_EQ(sub.options.dataDir, "/tmp/x");
    EXPECT_EQ(sub.options.command, (std::vector<std::string>{"prefs", "get", "save"}));
}

TEST(ScriptHelp, ListsEveryVerbWithItsWordsAndTheFileFormat)
{
    const std::string help = gh::ScriptRunner::helpText();
    const std::vector<std::string_view> verbs = gh::ScriptRunner::verbNames();
    const std::vector<std::string_view> language = {"wait", "call", "tap",  "press", "release", "escape",    "say",
                                                    "axis", "move", "turn", "set",   "expect",  "screenshot"};
    EXPECT_EQ(verbs, language);
    for (std::string_view verb : verbs)
    {
        // Each verb opens a line of its own, followed by its words or by the end of the line.
        const size_t at = help.find("\n  " + std::string(verb));
        ASSERT_NE(at, std::string::npos) << verb;
        // The 3 skips the newline and two spaces: for `wait`, four letters long, the character
        // checked is at + 7. It tells a whole verb from the start of a longer word.
        const char after = help[at + 3 + verb.size()];
        EXPECT_TRUE(after == ' ' || after == '\n') << verb;
    }
    for (const char* format : {"'#' starts a comment", "one command a line", "double quotes", "FILE:LINE",
                               "move OBJECT onto OBJECT", "expect ... within SECONDS"})
        EXPECT_NE(help.find(format), std::string::npos) << format;
}

TEST_F(ScriptFixture, UnknownVerbOrWrongWordsGiveOneError)
{
    // Rows: an unknown verb, a verb with a word too many or too few, and a missing keyword.
    for (const char* line : {"fly away", "escape now", "tap", "move \"Fuel gauge\" to Hidden",
                             "turn Hidden onto Hidden", "screenshot a.png b.png"})
    {
        gh::Engine fresh;
        fresh.log().setEcho(false);
        gh::ScriptRunner runner(fresh, types, {});
        ASSERT_EQ(gh::ScriptRunnerAccess::loadText(runner, std::string("wait frames 1\n") + line + "\n", "t.script"),
                  "");
        for (int frame = 0; frame < 5 && !fresh.quitRequested(); ++frame)
        {
            runner.beforeFrame();
            fresh.runFrame(1.0f / 60.0f);
        }
        EXPECT_EQ(fresh.exitCode(), 2) << line;
        // The scene has no Hidden or Fuel gauge, yet the rows naming them get this message, so the
        // shape of a command is checked before its objects are looked up.
        EXPECT_EQ(runner.failure(), std::string("t.script:2: unknown command or wrong number of words (") + line + ")");
    }
}

TEST(CommandLineParsing, HelpScriptIsASubcommand)
{
    const auto parsed = gh::parseCommandLine({"help", "script"});
    EXPECT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.options.command, (std::vector<std::string>{"help", "script"}));
    EXPECT_NE(gh::usageText().find("gearhaul help script"), std::string::npos);
}

} // namespace
