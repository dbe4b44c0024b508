// The store without threads: one connection that holds the file for itself, checkpoints at quiet moments,
// and a sync told of every new durable state.
#include "BadStoreFiles.h"
#include "TempDir.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/internal/SceneManagerAccess.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/storage/StorageSync.h"
#include "platform/storage/StoreCheckpoints.h"
#include "platform/storage/internal/PreferenceStoreAccess.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace
{

using gh::PreferenceStore;
namespace fs = std::filesystem;

// Stands in for a real sync and only counts, so a test can compare the number of calls the store
// made with the number it expects.
struct CountingSync : gh::StorageSync
{
    int calls = 0;
    void committed() override { ++calls; }
};

// Tests hold their stores as locals or temporaries of the test body, so each store is closed
// before the log it was given and the directory are destroyed.
struct OneConnectionStoreTest : ::testing::Test
{
    storage_test::TempDir dir;
    gh::Log log;

    OneConnectionStoreTest() { log.setEcho(false); }

    // The default argument is replaced as a whole: a test that passes its own settings has to
    // repeat `.threads = false` to stay with one connection.
    std::shared_ptr<PreferenceStore> open(PreferenceStore::Settings settings = {.threads = false})
    {
        return openIn(dir.path(), settings);
    }
    std::shared_ptr<PreferenceStore> openIn(const std::string& directory,
                                            PreferenceStore::Settings settings = {.threads = false})
    {
        std::string error;
        auto store = PreferenceStore::open(directory, log, error, settings);
        // EXPECT, because ASSERT cannot be used in a function that returns a value. A failed open
        // is therefore reported but still returns null to the caller.
        EXPECT_TRUE(store) << error;
        return store;
    }
    std::string storePath() const { return dir.file(PreferenceStore::kFileName); }
};

/// The integer under `key` in the database file at `path` read alone, without any log beside it.
int valueInFileAlone(const std::string& path, const char* key)
{
    sqlite3* db = nullptr;
    // Stays -1 when the file cannot be opened, the query fails or the key is missing, so callers
    // should compare with values other than -1.
    int value = -1;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
    {
        sqlite3_stmt* stmt = nullptr;
        const std::string sql = std::string("SELECT value FROM prefs WHERE key = '") + key + "'";
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
            value = sqlite3_column_int(stmt, 0);
        // The statement has to go before the connection: sqlite3_close refuses to close while one
        // is still open. Finalizing null, after a failed prepare, does nothing.
        sqlite3_finalize(stmt);
    }
    // Runs after a failed open too, since SQLite usually hands back a handle that must be closed
    // even then.
    sqlite3_close(db);
    return value;
}

TEST_F(OneConnectionStoreTest, AnExistingStoreReopensAgainAndAgainInOneProcess)
{
    for (int round = 1; round <= 3; ++round)
    {
        SCOPED_TRACE("opening " + std::to_string(round));
        auto store = open();
        ASSERT_TRUE(store);
        EXPECT_EQ(store->mode(), PreferenceStore::Mode::ReadWrite);
        // Each round finds what the one before it wrote: round 1 reads 0 because the key is
        // missing, round 3 reads 2.
        EXPECT_EQ(store->getInt("opened"), round - 1);
        EXPECT_EQ(store->getString("save"), round == 1 ? std::nullopt : std::optional<std::string>("entry"));
        ASSERT_TRUE(store->setInt("opened", round));
        ASSERT_TRUE(store->setString("save", "entry"));
        // No shared-memory index beside the file: the wal-index lives in the connection.
        EXPECT_FALSE(fs::exists(storePath() + "-shm"));
    }
}

TEST_F(OneConnectionStoreTest, TheThreadedStoreAndTheOneConnectionStoreReadEachOthersFiles)
{
    // The temporary store is closed at the end of this statement, before the next one opens the
    // file.
    ASSERT_TRUE(open({.threads = true})->setInt("written", 1));
    {
        // Kept in its own block so that this store lets go of the file before the threaded one
        // opens it.
        auto store = open();
        EXPECT_EQ(store->getInt("written"), 1);
        ASSERT_TRUE(store->setInt("written", 2));
    }
    EXPECT_EQ(open({.threads = true})->getInt("written"), 2);
}

TEST_F(OneConnectionStoreTest, NoOtherConnectionWritesWhileTheStoreIsOpen)
{
    auto store = open();
    ASSERT_TRUE(store->setInt("Controller", 1));
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(storePath().c_str(), &other), SQLITE_OK);
    // With no wait the refused write fails at once instead of retrying.
    sqlite3_busy_timeout(other, 0);
    EXPECT_NE(sqlite3_exec(other, "UPDATE prefs SET value = 5 WHERE key = 'Controller'", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(other);
    // So a repeated write may skip its commit: nobody can have changed the key.
    const long commits = store->commitCount();
    ASSERT_TRUE(store->setInt("Controller", 1));
    EXPECT_EQ(store->commitCount(), commits);
    EXPECT_EQ(store->getInt("Controller"), 1);
}

TEST_F(OneConnectionStoreTest, ALongLogIsCheckpointedAfterTheWriteThatTookItThereAndAtQuietMoments)
{
    auto store = open({.checkpointPages = 8, .threads = false});
    // Every value differs from the last, so each write commits and adds at least one page to the
    // log: 50 commits go well past the 8 pages set above.
    for (int i = 0; i < 50; ++i)
        ASSERT_TRUE(store->setInt("counter", i));
    EXPECT_GT(gh::PreferenceStoreAccess::ownCheckpoints(*store), 0) << "the log passed its length";
    EXPECT_GT(store->logRestarts(), 0);

    // A quiet moment copies everything into the file and cuts the log to nothing.
    ASSERT_TRUE(store->setInt("counter", 50));
    // Read after the write, which may itself have set off a checkpoint, so the difference of 1
    // below belongs to the explicit call alone.
    const long before = gh::PreferenceStoreAccess::ownCheckpoints(*store);
    store->checkpoint();
    EXPECT_EQ(gh::PreferenceStoreAccess::ownCheckpoints(*store), before + 1);
    EXPECT_EQ(fs::file_size(storePath() + "-wal"), 0u);
    // SQLite looks for a log named after the database file, so a copy under another name has none
    // and 50 can only come from the file itself.
    const std::string copy = dir.file("copy.sqlite");
    fs::copy_file(storePath(), copy);
    EXPECT_EQ(valueInFileAlone(copy, "counter"), 50);
}

TEST_F(OneConnectionStoreTest, AStoreLeftAsACrashLeavesItKeepsItsLastWrite)
{
    auto store = open({.checkpointPages = 0, .threads = false});
    ASSERT_TRUE(store->setInt("counter", 1));
    // Puts 1 into the database file, so that the file and the log hold different values after the
    // next write.
    store->checkpoint();
    ASSERT_TRUE(store->setInt("counter", 2)); // in the log only
    // The files as they are this moment, as a crash would leave them.
    storage_test::TempDir crashed;
    // Copied while the store is open, because closing the last connection would normally
    // checkpoint and remove the log. Both keep their names, or SQLite would not pair them.
    for (const char* suffix : {"", "-wal"})
        fs::copy_file(storePath() + suffix, crashed.file(std::string(PreferenceStore::kFileName) + suffix));
    const std::string alone = crashed.file("alone.sqlite");
    fs::copy_file(storePath(), alone);
    // Proves the setup: if the file already held 2, the recovery below would show nothing about
    // the log.
    ASSERT_EQ(valueInFileAlone(alone, "counter"), 1) << "the last write is in the log only";
    auto recovered = openIn(crashed.path());
    EXPECT_EQ(recovered->getInt("counter"), 2);
    EXPECT_EQ(log.count("moved to"), 0);
}

TEST_F(OneConnectionStoreTest, AFileThatIsNoStoreIsMovedAsideAndAFreshStoreStarts)
{
    const auto rows = badStoreFiles();
    for (const auto& [what, make] : rows)
    {
        SCOPED_TRACE(what);
        fs::remove_all(dir.path());
        fs::create_directories(dir.path());
        make(storePath());
        // Drops the lines of earlier rows, so the count of 1 below is this row's own.
        log.clearLines();
        auto store = open();
        ASSERT_TRUE(store);
        ASSERT_TRUE(store->setInt("Controller", 1));
        EXPECT_EQ(store->getInt("Controller"), 1);
        EXPECT_EQ(log.count("it was moved to "), 1);
        // This store holds the file for itself, so it is closed before the file is opened again.
        store.reset();
        EXPECT_EQ(open()->getInt("Controller"), 1) << "the fresh store reopens";
    }
}

TEST_F(OneConnectionStoreTest, TheSyncIsToldAfterEachCommitAndEachOwnCheckpoint)
{
    // Rows: what the store is asked, and whether that makes a new durable state.
    const struct
    {
        const char* what;
        std::function<void(PreferenceStore&)> act;
        // Calls expected from `act` alone, for a store that already holds Controller = 1 and save
        // = "entry": setting Controller to 2 gives 1, setting it to 1 again gives 0.
        int calls;
    } rows[] = {
        {"a new integer", [](PreferenceStore& s) { (void)s.setInt("Controller", 2); }, 1},
        {"the integer it holds", [](PreferenceStore& s) { (void)s.setInt("Controller", 1); }, 0},
        {"a new text", [](PreferenceStore& s) { (void)s.setString("save", "other"); }, 1},
        {"the text it holds", [](PreferenceStore& s) { (void)s.setString("save", "entry"); }, 0},
        {"a delete", [](PreferenceStore& s) { (void)s.deleteKey("save"); }, 1},
        {"a delete of a missing key", [](PreferenceStore& s) { (void)s.deleteKey("never there"); }, 0},
        {"a quiet moment", [](PreferenceStore& s) { s.checkpoint(); }, 1},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        fs::remove_all(dir.path());
        fs::create_directories(dir.path());
        auto store = open();
        ASSERT_TRUE(store->setInt("Controller", 1));
        ASSERT_TRUE(store->setString("save", "entry"));
        auto sync = std::make_shared<CountingSync>();
        // Set after the two starting writes, so their commits are not counted.
        store->setSync(sync);
        row.act(*store);
        EXPECT_EQ(sync->calls, row.calls);
    }
}

TEST_F(OneConnectionStoreTest, EachSceneSwapIsAQuietMoment)
{
    gh::Engine engine;
    engine.log().setEcho(false);
    auto store = open();
    engine.setService(store);
    gh::StoreCheckpoints checkpoints;
    engine.addSystem(checkpoints);
    // Leaves a commit in the log, so the empty log after the swap shows that its content was
    // carried over.
    ASSERT_TRUE(store->setInt("Controller", 1));
    gh::SceneManagerAccess::activate(engine.scenes(), std::make_unique<gh::Scene>(engine, "Next"));
    EXPECT_EQ(gh::PreferenceStoreAccess::ownCheckpoints(*store), 1);
    EXPECT_EQ(fs::file_size(storePath() + "-wal"), 0u);
    // `checkpoints` is declared after `engine` and so destroyed first; it is taken out while both
    // still exist.
    engine.removeSystem(checkpoints);
}

} // namespace
