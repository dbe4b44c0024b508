#include "platform/storage/PreferenceStore.h"

#include "BadStoreFiles.h"
#include "FaultVfs.h"
#include "TempDir.h"
#include "platform/core/Log.h"
#include "platform/core/Threads.h"
#include "platform/storage/internal/PreferenceStoreAccess.h"

#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

using gh::PreferenceStore;

struct PreferenceStoreTest : ::testing::Test
{
    storage_test::TempDir dir;
    gh::Log log;

    PreferenceStoreTest()
    {
        log.setEcho(false);
        storage_test::FaultVfs::reset();
    }
    ~PreferenceStoreTest() override { storage_test::FaultVfs::reset(); }

    std::shared_ptr<PreferenceStore> open(PreferenceStore::Settings settings = {})
    {
        std::string error;
        auto store = PreferenceStore::open(dir.path(), log, error, settings);
        EXPECT_TRUE(store) << error;
        return store;
    }
    std::string storePath() const { return dir.file(PreferenceStore::kFileName); }
};

TEST_F(PreferenceStoreTest, KeepsIntegersAndTextsByKeyAcrossARestart)
{
    {
        auto store = open();
        ASSERT_TRUE(store->setInt("Controller", 1));
        ASSERT_TRUE(store->setInt("negative", INT32_MIN));
        ASSERT_TRUE(store->setString("save", "a text; DROP TABLE prefs; --'\""));
        ASSERT_TRUE(store->setString("empty", ""));
        ASSERT_TRUE(store->setInt("gone", 3));
        ASSERT_TRUE(store->deleteKey("gone"));
        ASSERT_TRUE(store->deleteKey("never there"));
    }
    auto store = open();
    EXPECT_EQ(store->getInt("Controller"), 1);
    EXPECT_EQ(store->getInt("negative"), INT32_MIN);
    EXPECT_EQ(store->getString("save"), "a text; DROP TABLE prefs; --'\"");
    EXPECT_EQ(store->getString("empty"), "");
    EXPECT_TRUE(store->hasKey("empty"));
    EXPECT_FALSE(store->hasKey("gone"));
    // A missing integer reads 0, a text read as an integer too; an integer is no text.
    EXPECT_EQ(store->getInt("UnlockedRace"), 0);
    EXPECT_EQ(store->getInt("save"), 0);
    EXPECT_EQ(store->getString("Controller"), std::nullopt);
    EXPECT_EQ(store->rawValue("Controller"), "1");
    EXPECT_EQ(store->rawValue("gone"), std::nullopt);

    const auto entries = store->list();
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].key, "Controller");
    EXPECT_TRUE(entries[0].isInteger);
    EXPECT_EQ(entries[3].key, "save");
    EXPECT_FALSE(entries[3].isInteger);
}

TEST_F(PreferenceStoreTest, ARepeatedWriteCommitsNothingUntilSomethingElseChangesTheKey)
{
    if (!gh::kThreadsBuilt)
        GTEST_SKIP() << "without threads the store holds its file for itself: nobody else writes";
    auto store = open();
    ASSERT_TRUE(store->setString("save", "entry"));
    ASSERT_TRUE(store->setInt("Controller", 1));
    const long first = store->commitCount();
    ASSERT_TRUE(store->setString("save", "entry"));
    ASSERT_TRUE(store->setInt("Controller", 1));
    EXPECT_EQ(store->commitCount(), first);

    // A delete: the same text must be written again.
    ASSERT_TRUE(store->deleteKey("save"));
    ASSERT_TRUE(store->setString("save", "entry"));
    EXPECT_EQ(store->getString("save"), "entry");

    // A write by another process (here another connection): both keys are written again.
    {
        auto outside = open();
        ASSERT_TRUE(outside->setString("save", "changed outside"));
    }
    const long beforeRewrite = store->commitCount();
    ASSERT_TRUE(store->setString("save", "entry"));
    ASSERT_TRUE(store->setInt("Controller", 1));
    EXPECT_EQ(store->commitCount(), beforeRewrite + 2);
    EXPECT_EQ(store->getString("save"), "entry");
}

TEST_F(PreferenceStoreTest, BackgroundCheckpointCarriesCommitsIntoTheDatabaseFile)
{
    auto store = open({.checkpointPages = 8});
    for (int i = 0; i < 50; ++i)
        ASSERT_TRUE(store->setInt("counter", i));
    store->checkpointNow();
    // The database file alone, without its log, must already hold the last value.
    const std::string copy = dir.file("copy.sqlite");
    std::filesystem::copy_file(storePath(), copy);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = 'counter'", -1, &stmt, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(stmt, 0), 49);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

TEST_F(PreferenceStoreTest, ASteadyStreamOfCommitsStillGetsTheLogStartedAfresh)
{
    // Passive checkpoints alone cannot catch up with back-to-back commits; past the second length the
    // checkpoint completes the log and the next commit starts it from the beginning.
    // Writes wait out the checkpoint here; the game's writes give up within a frame and try again later.
    auto store = open({.checkpointPages = 8, .completeCheckpointPages = 64, .busyTimeoutMs = 2000});
    for (int i = 0; i < 20000 && store->logRestarts() == 0; ++i)
        ASSERT_TRUE(store->setInt("counter", i));
    EXPECT_GT(store->logRestarts(), 0);
}

TEST_F(PreferenceStoreTest, AFileThatIsNoStoreIsMovedAsideAndAFreshStoreStarts)
{
    const auto rows = badStoreFiles();
    for (const auto& [what, make] : rows)
    {
        SCOPED_TRACE(what);
        std::filesystem::remove_all(dir.path());
        std::filesystem::create_directories(dir.path());
        make(storePath());
        log.clearLines();
        auto store = open();
        ASSERT_TRUE(store);
        EXPECT_FALSE(store->hasKey("k1"));
        ASSERT_TRUE(store->setInt("Controller", 1));
        EXPECT_EQ(store->getInt("Controller"), 1);
        // The log names where the old file went, and it is there.
        ASSERT_EQ(log.count("it was moved to "), 1);
        const std::string line = log.lines().back();
        const std::string moved =
            line.substr(line.find("moved to ") + 9, line.find(" and a fresh") - line.find("moved to ") - 9);
        EXPECT_TRUE(std::filesystem::exists(moved)) << line;
        EXPECT_NE(moved.find(".unreadable-"), std::string::npos) << line;
    }
}

/// The bytes of a file ("" when it is missing).
std::string contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(PreferenceStoreTest, AValidStoreThatCannotBeOpenedIsNeverMovedAsideAndTheGamePlaysOn)
{
    using storage_test::FaultVfs;
    using Mode = PreferenceStore::Mode;
    // Rows: what stands in the way, and how the store then holds its entries.
    const struct
    {
        const char* what;
        std::function<void()> fault;
        bool staleLog; ///< a log with the last write is left beside the file, as a crashed run leaves it
        Mode mode;
    } rows[] = {
        {"the file may not be written (permissions)", [] { FaultVfs::refuseWritableOpen = SQLITE_CANTOPEN; }, false,
         Mode::ReadOnly},
        {"access is refused", [] { FaultVfs::refuseWritableOpen = SQLITE_PERM; }, false, Mode::ReadOnly},
        {"a read-only mount", [] { FaultVfs::refuseWritableOpen = SQLITE_READONLY; }, false, Mode::ReadOnly},
        {"the file can be neither written nor read", [] { FaultVfs::refuseAnyOpen = SQLITE_CANTOPEN; }, false,
         Mode::InMemory},
        {"a log beside it owned by another user", [] { FaultVfs::refuseLog = true; }, true, Mode::InMemory},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        FaultVfs::reset();
        std::filesystem::remove_all(dir.path());
        std::filesystem::create_directories(dir.path());
        {
            auto store = open();
            ASSERT_TRUE(store->setString("save", "progress"));
            ASSERT_TRUE(store->setInt("Controller", 1));
        }
        sqlite3* crashed = nullptr;
        std::string logCopy;
        if (row.staleLog)
        {
            // A write that is still in the log only: copied while its connection is open, as a crash leaves it.
            ASSERT_EQ(sqlite3_open(storePath().c_str(), &crashed), SQLITE_OK);
            sqlite3_exec(crashed, "PRAGMA wal_autocheckpoint=0; UPDATE prefs SET value = 2 WHERE key = 'Controller'",
                         nullptr, nullptr, nullptr);
            logCopy = contents(storePath() + "-wal");
            ASSERT_FALSE(logCopy.empty());
        }
        const std::string before = contents(storePath());
        if (crashed)
        {
            // Closing checkpoints and removes the log: put the file and the log back as they were.
            sqlite3_close(crashed);
            std::ofstream(storePath(), std::ios::binary) << before;
            std::ofstream(storePath() + "-wal", std::ios::binary) << logCopy;
        }
        row.fault();
        log.clearLines();
        {
            std::string error;
            PreferenceStore::Settings settings;
            settings.vfs = FaultVfs::name();
            auto store = PreferenceStore::open(dir.path(), log, error, settings);
            ASSERT_TRUE(store) << error;
            EXPECT_EQ(store->mode(), row.mode);
            // One line says what is wrong; nothing is moved.
            EXPECT_EQ(log.count("preference store"), 1);
            EXPECT_EQ(log.count("moved to"), 0);
            EXPECT_EQ(log.count("left untouched"), 1);
            if (row.mode == Mode::ReadOnly)
            {
                EXPECT_EQ(store->getString("save"), "progress");
                EXPECT_EQ(store->getInt("Controller"), 1);
                EXPECT_FALSE(store->setInt("Controller", 0));
                EXPECT_NE(store->lastError(), "");
            }
            else
            {
                EXPECT_FALSE(store->hasKey("save"));
                EXPECT_TRUE(store->setInt("Controller", 0));
                EXPECT_EQ(store->getInt("Controller"), 0);
            }
        }
        FaultVfs::reset();
        EXPECT_EQ(contents(storePath()), before);
        for (const auto& file : std::filesystem::directory_iterator(dir.path()))
            EXPECT_EQ(file.path().string().find(".unreadable-"), std::string::npos) << file.path();
        // Once the fault is gone the progress is all there.
        auto store = open();
        EXPECT_EQ(store->getString("save"), "progress");
        EXPECT_EQ(store->getInt("Controller"), row.staleLog ? 2 : 1);
    }
}

TEST_F(PreferenceStoreTest, AWriteOnAFullDiskCheckpointsAndCutsTheLogAndThenSucceeds)
{
    using storage_test::FaultVfs;
    PreferenceStore::Settings settings;
    settings.vfs = FaultVfs::name();
    settings.checkpointPages = 1 << 30; // no checkpoint but the one asked for below
    auto store = open(settings);
    ASSERT_TRUE(store->setString("save", std::string(900, 'a')));
    store->checkpointNow();
    // The same key rewritten over and over: the file keeps its pages and the log grows.
    for (int i = 0; i < 200; ++i)
        ASSERT_TRUE(store->setString("save", std::string(900, static_cast<char>('a' + i % 26))));
    const auto logBytes = std::filesystem::file_size(storePath() + "-wal");
    ASSERT_GT(logBytes, 100000u);
    FaultVfs::diskBytes = FaultVfs::usedBytes();

    ASSERT_TRUE(store->setString("save", std::string(900, 'z'))) << store->lastError();
    EXPECT_GT(FaultVfs::fullWrites, 0);
    EXPECT_EQ(gh::PreferenceStoreAccess::logTruncations(*store), 1);
    EXPECT_LT(std::filesystem::file_size(storePath() + "-wal"), logBytes / 10);
    EXPECT_EQ(store->getString("save"), std::string(900, 'z'));
    FaultVfs::reset();
    store.reset();
    EXPECT_EQ(open()->getString("save"), std::string(900, 'z'));
}

TEST_F(PreferenceStoreTest, AWriteThatFindsTheStoreLockedFailsWithinAFrameAndTheNextOneStores)
{
    if (!gh::kThreadsBuilt)
        GTEST_SKIP() << "without threads the store holds its file for itself: nobody else locks it";
    // Writes run on the main thread: the wait for another process's lock must stay within a frame.
    EXPECT_LE(PreferenceStore::Settings{}.busyTimeoutMs, 5);
    auto store = open();
    ASSERT_TRUE(store->setInt("Controller", 1));
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(storePath().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_FALSE(store->setInt("Controller", 0));
    EXPECT_NE(store->lastError().find("locked"), std::string::npos) << store->lastError();
    EXPECT_EQ(store->getInt("Controller"), 1);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(store->setInt("Controller", 0)) << store->lastError();
    EXPECT_EQ(store->getInt("Controller"), 0);
}

// The text written with counter value n.
std::string textFor(int n)
{
    return std::string(static_cast<size_t>(n * 37 % 1500), static_cast<char>('a' + n % 26)) + ":" + std::to_string(n);
}

TEST_F(PreferenceStoreTest, AWriterKilledAtAnyMomentLeavesAStoreWithItsLastCompletedWrites)
{
    std::random_device device;
    const unsigned seed = device();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayUs(2000, 40000);
    int next = 1;
    std::optional<std::string> lastText;
    for (int round = 0; round < 30; ++round)
    {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            close(fds[0]);
            gh::Log childLog;
            childLog.setEcho(false);
            std::string error;
            // Frequent checkpoints, so that kills also land inside them.
            auto store = PreferenceStore::open(dir.path(), childLog, error, {.checkpointPages = 16});
            if (!store)
                _exit(3);
            for (int n = next;; ++n)
            {
                if (!store->setInt("counter", n) || !store->setString("text", textFor(n)))
                    _exit(4);
                if (write(fds[1], &n, sizeof n) != sizeof n)
                    _exit(5);
            }
        }
        close(fds[1]);
        usleep(static_cast<useconds_t>(delayUs(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself with status " << WEXITSTATUS(status);
        int reported = next - 1;
        int n = 0;
        while (read(fds[0], &n, sizeof n) == sizeof n)
            reported = n;
        close(fds[0]);

        log.clearLines();
        auto store = open();
        ASSERT_TRUE(store);
        EXPECT_EQ(log.count("moved to"), 0) << "round " << round;
        const int counter = store->getInt("counter");
        EXPECT_TRUE(counter == reported || counter == reported + 1)
            << "round " << round << ": reported " << reported << ", stored " << counter;
        // The text is written after the counter: it holds the counter's text, or the text before it (the
        // previous counter's, or whatever the last round left when this round wrote one counter only).
        const auto text = store->getString("text");
        const std::optional<std::string> before = counter > next ? textFor(counter - 1) : lastText;
        if (counter >= next)
        {
            EXPECT_TRUE(text == textFor(counter) || text == before)
                << "round " << round << ": counter " << counter << ", text ends "
                << (text ? text->substr(text->rfind(':')) : std::string("(missing)"));
        }
        else
        {
            EXPECT_EQ(text, lastText) << "round " << round << ": nothing was written";
        }
        lastText = text;
        next = counter + 1;
    }
}

} // namespace
