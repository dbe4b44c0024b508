/*
 * Tests the ways into the saved progress from outside the game: the prefs command, the save-show
 * command and scripts. The two helpers run a command in-process on a data directory and hand back
 * its exit status and both output streams. Tests on SaveFixture share that directory with the
 * fixture's open store, so what one side writes the other must be able to read. The script test
 * instead steps a runner and the engine together, frame by frame.
 */
#include "SaveFixture.h"
#include "platform/app/PrefsCommand.h"
#include "platform/app/ScriptRunner.h"
#include "platform/app/internal/ScriptRunnerAccess.h"
#include "platform/reflect/TypeRegistry.h"
#include "progress/ProgressTypes.h"
#include "progress/SaveCommand.h"

#include <chrono>
#include <sqlite3.h>
#include <sstream>
#include <thread>

namespace
{

using progress_test::kFreshDocument;
using progress_test::kFreshEntry;
using progress_test::SaveFixture;

const std::string kAssets = std::string(GEARHAUL_SOURCE_DIR) + "/assets";

// What one command run leaves behind; tests print err with a failed status so the reason shows up
// in the report.
struct Outcome
{
    int status;
    std::string out;
    std::string err;
};

Outcome runPrefs(const std::vector<std::string>& args, const std::string& dataDir)
{
    std::ostringstream out, err;
    const int status = gh::runPrefsCommand(args, dataDir, out, err);
    return {status, out.str(), err.str()};
}

// Needs the assets directory as well as the data directory; the fixture loads its key phrase
// settings from the same assets.
Outcome saveShow(const std::string& dataDir)
{
    std::ostringstream out, err;
    const int status = runSaveShow(dataDir, kAssets, out, err);
    return {status, out.str(), err.str()};
}

TEST_F(SaveFixture, AfterAFirstBootPrefsGetSavePrintsTheFreshEntryAndSaveShowItsDocument)
{
    // Waking the store on an empty directory writes the fresh entry that both commands then read.
    wakeStore();
    const Outcome get = runPrefs({"prefs", "get", "save"}, dir.path());
    EXPECT_EQ(get.status, 0) << get.err;
    EXPECT_EQ(get.out, kFreshEntry + "\n");
    const Outcome show = saveShow(dir.path());
    EXPECT_EQ(show.status, 0) << show.err;
    EXPECT_EQ(show.out, kFreshDocument + "\n");
}

TEST_F(SaveFixture, APrefsCommandWaitsForAGameThatHoldsTheStoreForAMoment)
{
    wakeStore();
    // The game (here another connection) holds the write lock for a tenth of a second, as a long commit would.
    sqlite3* game = nullptr;
    ASSERT_EQ(sqlite3_open(prefs->path().c_str(), &game), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once rather than at the first write, so the lock is
    // surely held before the command starts.
    ASSERT_EQ(sqlite3_exec(game, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    std::thread release(
        [game]
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            sqlite3_exec(game, "COMMIT", nullptr, nullptr, nullptr);
        });
    // Runs on this thread while the other one sleeps, so the command meets a locked store and has
    // to wait for the COMMIT to succeed.
    const Outcome set = runPrefs({"prefs", "set-int", "Controller", "1"}, dir.path());
    // The thread still uses the connection until it ends, so the join must come before the close.
    release.join();
    sqlite3_close(game);
    EXPECT_EQ(set.status, 0) << set.err;
    // Read through the fixture's store, which was open before the command wrote: it must see the
    // other connection's commit.
    EXPECT_EQ(prefs->getInt("Controller"), 1);
}

TEST_F(SaveFixture, SaveShowFailsClearlyWithoutAReadableEntry)
{
    // No store has been woken in this test, so the directory holds no entry yet.
    Outcome show = saveShow(dir.path());
    EXPECT_EQ(show.status, 1);
    EXPECT_NE(show.err.find("no progress entry"), std::string::npos) << show.err;
    // Four characters, so the length suits Base64 and it is the characters themselves that are
    // refused.
    ASSERT_TRUE(prefs->setString("save", "%%%%"));
    show = saveShow(dir.path());
    EXPECT_EQ(show.status, 1);
    EXPECT_NE(show.err.find("cannot be read: the entry is not Base64"), std::string::npos) << show.err;
}

TEST(PrefsCommand, ReadsWritesAndDeletesKeys)
{
    storage_test::TempDir dir;
    // Rows: the words after "prefs", the exit status, the output, a word of the error.
    struct Row
    {
        std::vector<std::string> args;
        int status;
        std::string out;
        std::string err;
    };
    // The rows run in order on one directory and build on each other: a key set in one row is
    // read, listed or deleted further down. Status 1 means the key is missing, 2 a bad value or
    // wrong usage. The list comes out ordered by key with capitals first, not in the order of
    // writing. 4294967296 is 2 to the power 32, which would turn into 0 if it were cut to 32 bits.
    const std::vector<Row> rows{
        {{"get", "Controller"}, 1, "", "no key 'Controller'"},
        {{"set-int", "Controller", "1"}, 0, "", ""},
        {{"set", "name", "two words; 'quoted'"}, 0, "", ""},
        {{"set-int", "UnlockedRace", "-3"}, 0, "", ""},
        {{"get", "Controller"}, 0, "1\n", ""},
        {{"get", "name"}, 0, "two words; 'quoted'\n", ""},
        {{"list"}, 0, "Controller\tint\t1\nUnlockedRace\tint\t-3\nname\ttext\ttwo words; 'quoted'\n", ""},
        {{"delete", "UnlockedRace"}, 0, "", ""},
        {{"delete", "UnlockedRace"}, 1, "", "no key"},
        {{"get", "UnlockedRace"}, 1, "", "no key"},
        {{"set-int", "Controller", "1x"}, 2, "", "not a 32-bit integer"},
        {{"set-int", "Controller", "4294967296"}, 2, "", "not a 32-bit integer"},
        {{}, 2, "", "usage: gearhaul prefs"},
        {{"get"}, 2, "", "usage: gearhaul prefs"},
        {{"set", "only-key"}, 2, "", "usage: gearhaul prefs"},
        {{"list", "extra"}, 2, "", "usage: gearhaul prefs"},
        {{"drop", "x"}, 2, "", "usage: gearhaul prefs"},
    };
    for (const Row& row : rows)
    {
        const Outcome run = runPrefs(row.args, dir.path());
        // The row without words has no args[0] to name it by.
        const std::string what = row.args.empty() ? "(nothing)" : row.args[0];
        EXPECT_EQ(run.status, row.status) << what << ": " << run.err;
        EXPECT_EQ(run.out, row.out) << what;
        EXPECT_NE(run.err.find(row.err), std::string::npos) << what << ": " << run.err;
        if (row.status == 2)
        {
            // Counting line feeds holds the message for a status of 2 to exactly one line.
            EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << "one line: " << run.err;
        }
    }
}

TEST_F(SaveFixture, ScriptsReachTheStaticsTheRecordAndTheOperations)
{
    gh::TypeRegistry types;
    registerProgressTypes(types);
    wakeStore("Save store");
    gh::ScriptRunner runner(engine, types, {});
    // The first CompleteLevel 0 raises completedLevel from 0 to 1; the second no longer names the
    // current level and changes nothing. ResetSave removes the entry, so the Load after it starts
    // a fresh record at 0. The object name is quoted because it contains a space.
    ASSERT_EQ(gh::ScriptRunnerAccess::loadText(runner,
                                               "expect SaveState.truckNum 0\n"
                                               "expect SaveState.settingsbutton 1\n"
                                               "set SaveState.truckNum 5\n"
                                               "call SaveManager.CompleteLevel 0\n"
                                               "call SaveManager.CompleteLevel 0\n"
                                               "expect \"Save store\".SaveManager.completedLevel 1\n"
                                               "call SaveManager.ResetSave\n"
                                               "call SaveManager.Load\n"
                                               "expect \"Save store\".SaveManager.completedLevel 0\n",
                                               "t.script"),
              "");
    // The runner acts before each frame. The limit of 20 frames keeps a stuck script from hanging
    // the test; finished() below then fails instead.
    for (int frame = 0; frame < 20 && !engine.quitRequested(); ++frame)
    {
        runner.beforeFrame();
        engine.runFrame(1.0f / 60.0f);
    }
    EXPECT_TRUE(runner.finished());
    EXPECT_EQ(runner.failure(), "");
    EXPECT_EQ(engine.exitCode(), 0);
    // The static is no part of the record, so the script's value outlives ResetSave and Load.
    EXPECT_EQ(SaveState::truckNum, 5);
}

} // namespace
