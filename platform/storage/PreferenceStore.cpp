#include "platform/storage/PreferenceStore.h"

#include "platform/core/Log.h"
#include "platform/storage/StorageSync.h"
#include "platform/storage/internal/WalCheckpointer.h"
#include "platform/storage/internal/WalIndexWatch.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <sqlite3.h>

namespace gh
{

namespace
{
namespace fs = std::filesystem;

/// How an attempt to open the store file ended.
enum class Opened
{
    Ok,
    Unusable, ///< the file is not a valid store: move it aside and start afresh
    Failed    ///< something else is wrong (locked, disk trouble): leave the file alone
};

struct Attempt
{
    Opened outcome = Opened::Failed;
    std::string reason;
};

Attempt classify(sqlite3* db, int rc, const std::string& path)
{
    Attempt a;
    a.reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    // Only a file that is not a store may be moved aside. Everything else (permissions, a read-only
    // mount, a lock, a log or index beside it that cannot be opened, a full disk) leaves a valid store
    // that must not be touched.
    bool notAStore = false;
    switch (rc & 0xff)
    {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
            notAStore = true;
            break;
        case SQLITE_ERROR:
            // A damaged header: SQLite reports a schema format it does not know as a plain error.
            notAStore = a.reason.find("unsupported file format") != std::string::npos;
            break;
        default:
            break;
    }
    std::error_code ec;
    a.outcome = notAStore && fs::exists(path, ec) ? Opened::Unusable : Opened::Failed;
    return a;
}

/// Runs a statement that returns one text row (a pragma); sets `result` to it.
int queryText(sqlite3* db, const char* sql, std::string& result)
{
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc == SQLITE_OK)
    {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW)
        {
            const auto* text = sqlite3_column_text(stmt, 0);
            result = text ? reinterpret_cast<const char*>(text) : "";
            rc = SQLITE_OK;
        }
        else if (rc == SQLITE_DONE)
        {
            result.clear();
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(stmt);
    return rc;
}

/// Checks that the database holds a store (or nothing yet, then makes one).
Attempt checkSchema(sqlite3* db, const std::string& path)
{
    sqlite3_stmt* probe = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM prefs LIMIT 0", -1, &probe, nullptr) == SQLITE_OK)
    {
        sqlite3_finalize(probe);
        return {Opened::Ok, ""};
    }
    std::string tables;
    if (int rc = queryText(db, "SELECT count(*) FROM sqlite_schema", tables); rc != SQLITE_OK)
        return classify(db, rc, path);
    if (tables != "0")
        return {Opened::Unusable, "it holds other tables and no preference table"};
    const int rc = sqlite3_exec(db, "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID",
                                nullptr, nullptr, nullptr);
    return rc == SQLITE_OK ? Attempt{Opened::Ok, ""} : classify(db, rc, path);
}

/// Opens `path` as a store with the game's settings and checks it; read-only, it only reads what is there.
Attempt tryOpen(const std::string& path, const PreferenceStore::Settings& settings, bool readOnly, sqlite3*& db)
{
    const int flags =
        (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) | SQLITE_OPEN_NOMUTEX;
    int rc = sqlite3_open_v2(path.c_str(), &db, flags, settings.vfs);
    if (rc != SQLITE_OK)
        return classify(db, rc, path);
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, settings.openBusyTimeoutMs);
    // One connection keeps the write-ahead log but holds the file for itself: set before the first read,
    // exclusive locking keeps the wal-index in the connection's own memory, so no -shm file is mapped or
    // locked. A file system without shared memory (the browser's in-memory one) serves it, the file keeps
    // the format the threaded store writes, and a commit still appends to the log only. A rollback journal
    // would write every page twice and sync the journal and the file on each commit. The read-only fallback
    // keeps normal locking, with which SQLite reads a WAL file it may not write.
    if (!settings.threads && !readOnly)
        if (rc = sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr); rc != SQLITE_OK)
            return classify(db, rc, path);
    if (readOnly)
    {
        std::string count;
        if (rc = queryText(db, "SELECT count(*) FROM prefs", count); rc != SQLITE_OK)
            return classify(db, rc, path);
        return {Opened::Ok, ""};
    }
    // Small pages: a write of one entry puts about a kilobyte into the log. Only a new file takes it.
    sqlite3_exec(db, "PRAGMA page_size=1024", nullptr, nullptr, nullptr);
    std::string mode;
    if (rc = queryText(db, "PRAGMA journal_mode=WAL", mode); rc != SQLITE_OK)
        return classify(db, rc, path);
    if (mode != "wal")
        return {Opened::Failed, "the write-ahead log cannot be used (journal mode " + mode + ")"};
    if (rc = sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr); rc != SQLITE_OK)
        return classify(db, rc, path);
    std::string check;
    if (rc = queryText(db, "PRAGMA quick_check", check); rc != SQLITE_OK)
        return classify(db, rc, path);
    if (check != "ok")
        return {Opened::Unusable, "integrity check: " + check};
    return checkSchema(db, path);
}

/// A store that lives in memory only, for a run whose store file can be neither written nor read.
sqlite3* openInMemory()
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) !=
            SQLITE_OK ||
        sqlite3_exec(db, "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID", nullptr,
                     nullptr, nullptr) != SQLITE_OK)
    {
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_extended_result_codes(db, 1);
    return db;
}

std::string timestampUtc()
{
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

/// Moves the store file (and its log) to a free name beside it; returns the new path or "" with `error`.
std::string moveAside(const std::string& path, std::string& error)
{
    const std::string base = path + ".unreadable-" + timestampUtc();
    std::string target = base;
    std::error_code ec;
    for (int n = 2; fs::exists(target, ec); ++n)
        target = base + "-" + std::to_string(n);
    fs::rename(path, target, ec);
    if (ec)
    {
        error = "cannot move " + path + " aside: " + ec.message();
        return "";
    }
    // The log belongs to the moved file; the shared-memory index is rebuilt from it.
    if (fs::exists(path + "-wal", ec))
        fs::rename(path + "-wal", target + "-wal", ec);
    fs::remove(path + "-shm", ec);
    return target;
}
} // namespace

std::shared_ptr<PreferenceStore> PreferenceStore::open(const std::string& directory, Log& log, std::string& error,
                                                       Settings settings)
{
    const std::string path = (fs::path(directory) / kFileName).string();
    if constexpr (!kThreadsBuilt)
        settings.threads = false;
    sqlite3* db = nullptr;
    Attempt attempt = tryOpen(path, settings, false, db);
    if (attempt.outcome == Opened::Unusable)
    {
        sqlite3_close(db);
        db = nullptr;
        const std::string moved = moveAside(path, error);
        if (moved.empty())
            return nullptr;
        log.warning("preference store " + path + " could not be opened (" + attempt.reason + "); it was moved to " +
                    moved + " and a fresh store started");
        attempt = tryOpen(path, settings, false, db);
    }
    Mode mode = Mode::ReadWrite;
    if (attempt.outcome != Opened::Ok)
    {
        // The file may well hold the player's progress: leave it as it is and play on without writing it.
        sqlite3_close(db);
        db = nullptr;
        if (tryOpen(path, settings, true, db).outcome == Opened::Ok)
        {
            mode = Mode::ReadOnly;
            log.warning("preference store " + path + " cannot be written (" + attempt.reason +
                        "); progress and settings are read from it but not saved this run, and the file is left "
                        "untouched");
        }
        else
        {
            sqlite3_close(db);
            db = openInMemory();
            mode = Mode::InMemory;
            if (!db)
            {
                error = "cannot open the preference store " + path + ": " + attempt.reason;
                return nullptr;
            }
            log.warning("preference store " + path + " cannot be opened (" + attempt.reason +
                        "); progress and settings start afresh and last only this run, and the file is left "
                        "untouched");
        }
    }
    // From here on the store waits for a lock no longer than a write may take out of a frame.
    sqlite3_busy_timeout(db, settings.busyTimeoutMs);
    std::shared_ptr<PreferenceStore> store(new PreferenceStore(path, db, log, settings, mode));
    if (!store->prepareStatements(error))
        return nullptr;
    return store;
}

PreferenceStore::PreferenceStore(std::string path, sqlite3* db, Log& log, Settings settings, Mode mode)
    : m_path(std::move(path)), m_db(db), m_log(log), m_settings(settings), m_mode(mode)
{
}

PreferenceStore::~PreferenceStore()
{
    m_checkpointer.reset();
    m_watch.reset();
    for (sqlite3_stmt* stmt : {m_select, m_upsert, m_delete, m_dataVersion, m_list})
        sqlite3_finalize(stmt);
    // The last connection to close checkpoints the log into the file and removes it.
    sqlite3_close(m_db);
    if (m_sync && m_mode == Mode::ReadWrite)
        m_sync->committed();
}

bool PreferenceStore::prepareStatements(std::string& error)
{
    const struct
    {
        sqlite3_stmt** stmt;
        const char* sql;
    } statements[] = {
        {&m_select, "SELECT value FROM prefs WHERE key = ?1"},
        {&m_upsert,
         "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value"},
        {&m_delete, "DELETE FROM prefs WHERE key = ?1"},
        {&m_dataVersion, "PRAGMA data_version"},
        {&m_list, "SELECT key, value FROM prefs ORDER BY key"},
    };
    for (const auto& s : statements)
    {
        if (sqlite3_prepare_v3(m_db, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr) != SQLITE_OK)
        {
            error = "preference store " + m_path + ": " + sqlite3_errmsg(m_db);
            return false;
        }
    }
    if (sqlite3_step(m_dataVersion) == SQLITE_ROW)
        m_seenDataVersion = sqlite3_column_int64(m_dataVersion, 0);
    sqlite3_reset(m_dataVersion);
    // The hook replaces SQLite's automatic checkpoint, which would run inside a commit.
    sqlite3_wal_hook(m_db, &PreferenceStore::onCommit, this);
    if (!m_settings.threads)
        return true;
    m_watch = std::make_unique<WalIndexWatch>(m_db);
    if (m_settings.checkpointPages > 0 && m_mode == Mode::ReadWrite)
        m_checkpointer = std::make_unique<WalCheckpointer>(m_path, m_log, m_settings.vfs);
    return true;
}

int PreferenceStore::onCommit(void* self, sqlite3*, const char*, int pages)
{
    auto* store = static_cast<PreferenceStore*>(self);
    if (pages < store->m_logPages)
        ++store->m_logRestarts;
    store->m_logPages = pages;
    const Settings& settings = store->m_settings;
    if (settings.checkpointPages <= 0 || pages < settings.checkpointPages)
        return SQLITE_OK;
    if (store->m_checkpointer)
        store->m_checkpointer->request(settings.completeCheckpointPages > 0 &&
                                       pages >= settings.completeCheckpointPages);
    else if (!settings.threads)
        store->m_checkpointDue = true; // run once the commit is done (afterCommit)
    return SQLITE_OK;
}

void PreferenceStore::checkpointNow()
{
    if (m_checkpointer)
        m_checkpointer->checkpointNow();
    else if (!m_settings.threads)
        checkpoint();
}

void PreferenceStore::checkpoint()
{
    if (m_mode != Mode::ReadWrite)
        return;
    if (m_checkpointer)
        m_checkpointer->request();
    else if (!m_settings.threads)
    {
        checkpointHere();
        if (m_sync)
            m_sync->committed();
    }
}

void PreferenceStore::checkpointHere()
{
    m_checkpointDue = false;
    // The only connection: nothing reads or writes meanwhile, so the whole log is copied and cut to nothing
    // (a short log file keeps what a sync of the files must copy small).
    const int rc = sqlite3_wal_checkpoint_v2(m_db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc != SQLITE_OK)
        m_log.warning("preference store " + m_path + ": checkpoint failed (" + sqlite3_errmsg(m_db) + ")");
    else
        ++m_ownCheckpoints;
}

void PreferenceStore::afterCommit()
{
    if (m_checkpointDue)
        checkpointHere();
    if (m_sync)
        m_sync->committed();
}

void PreferenceStore::fail(const std::string& what) const
{
    m_lastError = "preference store " + m_path + ": " + what + ": " + sqlite3_errmsg(m_db);
}

bool PreferenceStore::lookUp(const std::string& key) const
{
    sqlite3_bind_text(m_select, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    const int rc = sqlite3_step(m_select);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE)
        fail("reading '" + key + "'");
    sqlite3_reset(m_select);
    return false;
}

bool PreferenceStore::hasKey(const std::string& key) const
{
    const bool found = lookUp(key);
    sqlite3_reset(m_select);
    return found;
}

int PreferenceStore::getInt(const std::string& key) const
{
    int value = 0;
    if (lookUp(key) && sqlite3_column_type(m_select, 0) == SQLITE_INTEGER)
        value = sqlite3_column_int(m_select, 0);
    sqlite3_reset(m_select);
    return value;
}

std::optional<std::string> PreferenceStore::getString(const std::string& key) const
{
    std::optional<std::string> value;
    if (lookUp(key) && sqlite3_column_type(m_select, 0) == SQLITE_TEXT)
        value.emplace(reinterpret_cast<const char*>(sqlite3_column_text(m_select, 0)),
                      static_cast<size_t>(sqlite3_column_bytes(m_select, 0)));
    sqlite3_reset(m_select);
    return value;
}

std::optional<std::string> PreferenceStore::rawValue(const std::string& key) const
{
    std::optional<std::string> value;
    if (lookUp(key))
    {
        // Integers come back as their decimal text; texts as stored.
        const auto* text = sqlite3_column_text(m_select, 0);
        value.emplace(text ? reinterpret_cast<const char*>(text) : "",
                      static_cast<size_t>(sqlite3_column_bytes(m_select, 0)));
    }
    sqlite3_reset(m_select);
    return value;
}

bool PreferenceStore::setInt(const std::string& key, int value)
{
    auto it = m_committed.find(key);
    if (it != m_committed.end() && it->second.isInteger && it->second.integer == value && noOutsideWrite())
        return true;
    return write(key, Committed{true, value, {}});
}

bool PreferenceStore::setString(const std::string& key, std::string_view value)
{
    // The common case of a game that saves every frame: compare with the last commit before copying.
    auto it = m_committed.find(key);
    if (it != m_committed.end() && !it->second.isInteger && it->second.text == value && noOutsideWrite())
        return true;
    return write(key, Committed{false, 0, std::string(value)});
}

bool PreferenceStore::noOutsideWrite()
{
    // Without the watch the store is one connection holding the file for itself: nobody else writes.
    return !m_watch || m_watch->unchangedSinceMark() || confirmNoOutsideWrite();
}

bool PreferenceStore::confirmNoOutsideWrite()
{
    if (!m_watch)
        return true;
    // Mark first: a commit after this shows in the header; one before it shows in data_version, which
    // moves when another connection (another process) has committed since the last look.
    m_watch->mark();
    long long version = -1;
    if (sqlite3_step(m_dataVersion) == SQLITE_ROW)
        version = sqlite3_column_int64(m_dataVersion, 0);
    sqlite3_reset(m_dataVersion);
    if (version >= 0 && version == m_seenDataVersion)
        return true;
    // Whatever this store committed before may have been overwritten since.
    m_seenDataVersion = version;
    m_committed.clear();
    return false;
}

int PreferenceStore::upsert(const std::string& key, const Committed& value)
{
    sqlite3_bind_text(m_upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (value.isInteger)
        sqlite3_bind_int(m_upsert, 2, value.integer);
    else
        sqlite3_bind_text(m_upsert, 2, value.text.data(), static_cast<int>(value.text.size()), SQLITE_STATIC);
    const int rc = sqlite3_step(m_upsert);
    sqlite3_reset(m_upsert);
    sqlite3_clear_bindings(m_upsert);
    return rc;
}

bool PreferenceStore::write(const std::string& key, Committed value)
{
    int rc = upsert(key, value);
    if ((rc & 0xff) == SQLITE_FULL && m_mode == Mode::ReadWrite)
    {
        // On a full disk the log may be what fills it: copy it into the file, cut it to nothing and try
        // once more. This runs only after a failed write, never inside a commit.
        ++m_logTruncations;
        sqlite3_wal_checkpoint_v2(m_db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
        rc = upsert(key, value);
    }
    if (rc != SQLITE_DONE)
    {
        fail("writing '" + key + "'");
        m_committed.erase(key);
        return false;
    }
    ++m_commits;
    // The value is known to be the latest only when no other process has written in the meantime.
    if (confirmNoOutsideWrite())
        m_committed[key] = std::move(value);
    afterCommit();
    return true;
}

bool PreferenceStore::deleteKey(const std::string& key)
{
    m_committed.erase(key);
    sqlite3_bind_text(m_delete, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    const int rc = sqlite3_step(m_delete);
    sqlite3_reset(m_delete);
    if (rc != SQLITE_DONE)
    {
        fail("deleting '" + key + "'");
        return false;
    }
    if (sqlite3_changes(m_db) > 0)
    {
        ++m_commits;
        afterCommit();
    }
    (void)confirmNoOutsideWrite();
    return true;
}

std::vector<PreferenceStore::Entry> PreferenceStore::list() const
{
    std::vector<Entry> entries;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(m_list)) == SQLITE_ROW)
    {
        Entry e;
        e.key.assign(reinterpret_cast<const char*>(sqlite3_column_text(m_list, 0)),
                     static_cast<size_t>(sqlite3_column_bytes(m_list, 0)));
        e.isInteger = sqlite3_column_type(m_list, 1) == SQLITE_INTEGER;
        const auto* text = sqlite3_column_text(m_list, 1);
        e.text.assign(text ? reinterpret_cast<const char*>(text) : "",
                      static_cast<size_t>(sqlite3_column_bytes(m_list, 1)));
        entries.push_back(std::move(e));
    }
    if (rc != SQLITE_DONE)
        fail("listing the entries");
    sqlite3_reset(m_list);
    return entries;
}

} // namespace gh
