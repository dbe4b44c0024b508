#pragma once

#include "platform/core/Threads.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace gh
{

class Log;
class StorageSync;
class WalCheckpointer;
class WalIndexWatch;

/// The game's persistent key-value store of 32-bit integers and texts: one SQLite file in the data
/// directory, in WAL mode with synchronous NORMAL, one transaction per write, values bound as parameters.
/// Every completed write survives a crash of the game. Checkpoints never run inside a write: with threads
/// they run on a background connection; without, the store keeps to one connection that holds the file
/// for itself and checkpoints at quiet moments (checkpoint()) and after a write that took the log past
/// its length. A write of the value a key already holds, as this store last committed it with no
/// delete or outside write since, commits nothing. Used from one thread (the main thread).
class PreferenceStore
{
public:
    /// Tuning of a store; the defaults are the game's.
    struct Settings
    {
        /// Write-ahead log length, in pages, at which the background connection checkpoints (0: never).
        int checkpointPages = 4096;
        /// Log length at which the checkpoint holds writers back until it has copied the whole log, so
        /// that a never-ending stream of commits cannot grow it without bound (0: never). On one connection
        /// every checkpoint copies the whole log.
        int completeCheckpointPages = 65536;
        /// How long a write waits for another process that holds the store, in milliseconds. Writes come
        /// from the main thread, so this is part of a frame; a write that times out fails and the caller
        /// tries again later.
        int busyTimeoutMs = 3;
        /// How long opening the store waits for another process that holds it, in milliseconds.
        int openBusyTimeoutMs = 2000;
        /// The SQLite VFS to open the file through (nullptr: the default one); tests inject faults so.
        const char* vfs = nullptr;
        /// A background connection checkpoints on a thread of its own; false: one connection, no thread
        /// (the default where threads are off, see threadsEnabled()).
        bool threads = threadsEnabled();

        /// For a command-line tool: no frame to keep, so a write waits as long as opening does for a game
        /// that holds the store for a moment.
        [[nodiscard]] static Settings forCommandLine()
        {
            Settings settings;
            settings.busyTimeoutMs = settings.openBusyTimeoutMs;
            return settings;
        }
    };

    /// How the store holds its entries.
    enum class Mode
    {
        ReadWrite, ///< in the store file
        ReadOnly,  ///< read from the store file, which cannot be written; every write fails
        InMemory   ///< the file could be neither written nor read: entries last as long as the process
    };

    /// One entry as `list` gives it.
    struct Entry
    {
        std::string key;
        bool isInteger = false;
        std::string text; ///< the text, or the integer in decimal
    };

    /// The store's file name in the data directory.
    static constexpr const char* kFileName = "preferences.sqlite";

    /// Opens (or creates) the store in `directory`. A file that is not a valid store (not a database,
    /// damaged, of an unsupported format, holding other tables) is moved aside (a warning on `log` names
    /// where) and a fresh store starts. A valid store that cannot be opened for another reason (permissions,
    /// a read-only mount, a log or index beside it that cannot be opened) is never touched: one warning says
    /// what is wrong and the store is read-only, or in memory when it cannot even be read. Returns nullptr
    /// and sets `error` only when no store can be had at all. `log` must outlive the store.
    [[nodiscard]] static std::shared_ptr<PreferenceStore> open(const std::string& directory, Log& log,
                                                               std::string& error, Settings settings);
    [[nodiscard]] static std::shared_ptr<PreferenceStore> open(const std::string& directory, Log& log,
                                                               std::string& error)
    {
        return open(directory, log, error, Settings{});
    }

    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    /// The store file's path.
    [[nodiscard]] const std::string& path() const { return m_path; }
    /// Whether the entries live in the file, are read from it only, or live in memory.
    [[nodiscard]] Mode mode() const { return m_mode; }

    /// True when `key` holds a value of either type.
    [[nodiscard]] bool hasKey(const std::string& key) const;
    /// The integer under `key`; 0 when the key is missing or holds a text.
    [[nodiscard]] int getInt(const std::string& key) const;
    /// The text under `key`; nullopt when the key is missing or holds an integer.
    [[nodiscard]] std::optional<std::string> getString(const std::string& key) const;
    /// The value under `key` exactly as stored (an integer in decimal); nullopt when missing.
    [[nodiscard]] std::optional<std::string> rawValue(const std::string& key) const;

    /// Stores an integer; false (and lastError) when the write failed.
    [[nodiscard]] bool setInt(const std::string& key, int value);
    /// Stores a text; false (and lastError) when the write failed.
    [[nodiscard]] bool setString(const std::string& key, std::string_view value);
    /// Removes `key` (a missing key is not an error); false (and lastError) when the write failed.
    [[nodiscard]] bool deleteKey(const std::string& key);
    /// Every entry, ordered by key.
    [[nodiscard]] std::vector<Entry> list() const;

    /// What went wrong in the last failed call ("" when none has failed).
    [[nodiscard]] const std::string& lastError() const { return m_lastError; }
    /// Writes committed by this store since it opened (tests and benchmarks).
    [[nodiscard]] long commitCount() const { return m_commits; }
    /// Pages in the write-ahead log after the last commit, and how often a commit started it afresh after
    /// a checkpoint (benchmarks).
    [[nodiscard]] int logPages() const { return m_logPages; }
    [[nodiscard]] long logRestarts() const { return m_logRestarts; }
    /// Runs a background checkpoint and waits for it (tests and benchmarks); without threads, checkpoint().
    void checkpointNow();
    /// A quiet moment (a scene swap, the game paused or quitting): with threads, asks the background
    /// connection for a checkpoint and returns at once; without, copies the log into the file and cuts it
    /// to nothing on this connection, then tells the sync.
    void checkpoint();
    /// Who is told when the files hold a new durable state (nullptr: nobody, the desktop's case).
    void setSync(std::shared_ptr<StorageSync> sync) { m_sync = std::move(sync); }

private:
    friend struct PreferenceStoreAccess;

    /// A value as this store last committed it.
    struct Committed
    {
        bool isInteger = false;
        int integer = 0;
        std::string text;
    };

    PreferenceStore(std::string path, sqlite3* db, Log& log, Settings settings, Mode mode);
    [[nodiscard]] bool prepareStatements(std::string& error);
    /// True when no other connection has committed since the last look; otherwise forgets the commits.
    [[nodiscard]] bool noOutsideWrite();
    /// The same, asked of SQLite (a read transaction); marks the wal-index for the cheap test.
    [[nodiscard]] bool confirmNoOutsideWrite();
    [[nodiscard]] bool write(const std::string& key, Committed value);
    /// Runs the prepared upsert once with `value` bound; the SQLite result.
    [[nodiscard]] int upsert(const std::string& key, const Committed& value);
    /// Steps a prepared lookup of `key`; true when a row is ready to read (reset it afterwards).
    [[nodiscard]] bool lookUp(const std::string& key) const;
    /// After a write or delete committed: the checkpoint a long log asks for, then the sync.
    void afterCommit();
    void checkpointHere();
    void fail(const std::string& what) const;
    static int onCommit(void* self, sqlite3* db, const char* schema, int pages);

    // For the tests, through PreferenceStoreAccess (internal/PreferenceStoreAccess.h).
    [[nodiscard]] long logTruncations() const { return m_logTruncations; }
    [[nodiscard]] long ownCheckpoints() const { return m_ownCheckpoints; }

    std::string m_path;
    sqlite3* m_db;
    Log& m_log;
    Settings m_settings;
    Mode m_mode;
    sqlite3_stmt* m_select = nullptr;
    sqlite3_stmt* m_upsert = nullptr;
    sqlite3_stmt* m_delete = nullptr;
    sqlite3_stmt* m_dataVersion = nullptr;
    sqlite3_stmt* m_list = nullptr;
    std::unique_ptr<WalCheckpointer> m_checkpointer;
    std::unique_ptr<WalIndexWatch> m_watch;
    std::shared_ptr<StorageSync> m_sync;
    bool m_checkpointDue = false;
    long m_ownCheckpoints = 0;
    std::unordered_map<std::string, Committed> m_committed;
    long long m_seenDataVersion = -1;
    long m_commits = 0;
    int m_logPages = 0;
    long m_logRestarts = 0;
    long m_logTruncations = 0;
    mutable std::string m_lastError;
};

} // namespace gh
