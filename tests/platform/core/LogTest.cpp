/*
 * Checks what the log leaves on disk: the header of a run, the lines buffered before the file was
 * opened, how many earlier runs survive, and what happens when the file can't be opened. Each test
 * gets a directory of its own, puts an old log there if it needs one, opens a log on it and reads
 * the file back as plain text.
 */
#include "platform/core/Log.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>
#include <unistd.h>

namespace
{

namespace fs = std::filesystem;

class LogFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id and the test name keep tests apart when several processes run them at
        // once.
        dir = fs::temp_directory_path() / ("gh_log_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that died before TearDown may have left its log here under a reused process id,
        // and its runs would be counted too. Removing a directory that does not exist is no error.
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = (dir / "gearhaul.log").string();
    }
    void TearDown() override { fs::remove_all(dir); }

    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // a log opens the file.
    void writeFile(const std::string& text) const { std::ofstream(path) << text; }
    std::string readFile() const
    {
        std::stringstream text;
        text << std::ifstream(path).rdbuf();
        return text.str();
    }
    static int runsIn(const std::string& text)
    {
        int runs = 0;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            runs += line.starts_with(gh::Log::kRunMarker) ? 1 : 0;
        return runs;
    }

    fs::path dir;
    std::string path;
};

TEST_F(LogFile, ARunStartsWithItsHeaderAndKeepsTheLinesWrittenBeforeTheFileWasOpened)
{
    gh::Log log;
    log.setEcho(false);
    log.warning("the store was opened read-only");
    ASSERT_TRUE(log.openFile(path, "Gearhaul 9.9 · renderer: test · audio: none"));
    log.error("a scene is missing");

    // The log is still open here, so the test passes only if its lines reach the file without
    // waiting for its destructor.
    const std::string text = readFile();
    // The whole text must match, so an extra line fails as well. The warning came before openFile,
    // yet has to stand below the header.
    const std::regex shape(
        "=== \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d Gearhaul 9\\.9 · renderer: test · audio: none\n"
        "\\d\\d:\\d\\d:\\d\\d\\.\\d{3} warning: the store was opened read-only\n"
        "\\d\\d:\\d\\d:\\d\\d\\.\\d{3} error: a scene is missing\n");
    EXPECT_TRUE(std::regex_match(text, shape)) << text;
}

TEST_F(LogFile, OnlyTheLastThreeRunsAreKept)
{
    struct Case
    {
        const char* before;
        int runsAfter;
        const char* firstKept;
    };
    // In the fourth row four old runs and the new one make five, so "one" and "two" go and the
    // file begins at "three".
    const Case cases[] = {
        {"", 1, "=== "},
        {"=== one\na\n", 2, "=== one"},
        {"=== one\na\n=== two\nb\n", 3, "=== one"},
        {"=== one\na\n=== two\nb\n=== three\nc\n=== four\nd\n", 3, "=== three"},
        // A log from before runs were marked counts as one run.
        {"old line\nolder line\n=== two\nb\n=== three\nc\n", 3, "=== two"},
        {"old line\n=== two\nb\n", 3, "old line"},
    };
    for (const Case& c : cases)
    {
        writeFile(c.before);
        gh::Log log;
        log.setEcho(false);
        ASSERT_TRUE(log.openFile(path, "now"));
        log.info("this run");
        const std::string text = readFile();
        // An unmarked run at the top has no marker for runsIn to find, so it is added by hand: the
        // last row has two markers and one old run, 3 in all.
        EXPECT_EQ(runsIn(text) + (text.starts_with("old") ? 1 : 0), c.runsAfter) << c.before;
        EXPECT_TRUE(text.starts_with(c.firstKept)) << text;
        EXPECT_NE(text.find(" now\n"), std::string::npos) << text;
        EXPECT_NE(text.find("this run\n"), std::string::npos) << text;
        EXPECT_FALSE(fs::exists(path + ".new"));
    }
}

TEST_F(LogFile, AFileThatCannotBeWrittenIsReportedAndTheLogGoesOn)
{
    gh::Log log;
    log.setEcho(false);
    // The directory "missing" was never created, so opening has to fail.
    EXPECT_FALSE(log.openFile((dir / "missing" / "gearhaul.log").string(), "now"));
    log.info("still logged");
    EXPECT_EQ(log.count("still logged"), 1);
}

} // namespace
