/*
 * Runs checkpoints on one background thread that sleeps until a request or the stop flag wakes it.
 * Callers only set flags under m_mutex and signal m_wake; run() takes the flags, checkpoints with
 * the mutex released, then counts the round and signals m_done for checkpointNow. If the database
 * cannot be opened, no thread starts and requests have no effect.
 */
#include "platform/storage/internal/WalCheckpointer.h"

#include "platform/core/Assert.h"
#include "platform/core/Log.h"

#include <sqlite3.h>

namespace gh
{

WalCheckpointer::WalCheckpointer(const std::string& path, Log& log, const char* vfs) : m_log(log)
{
    // NOMUTEX leaves the connection without locking of its own: once the thread starts, only the
    // thread may use it until it is joined.
    if (sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, vfs) != SQLITE_OK)
    {
        m_log.warning("preference store " + path + ": no background checkpoints (" +
                      std::string(m_db ? sqlite3_errmsg(m_db) : "out of memory") + ")");
        // SQLite usually hands back a connection even when opening fails, and it must still be
        // closed.
        sqlite3_close(m_db);
        m_db = nullptr;
        return;
    }
    // The checkpoint syncs the log before copying and the database after, as synchronous NORMAL asks.
    sqlite3_exec(m_db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    sqlite3_busy_timeout(m_db, 1000);
#if GEARHAUL_THREADS
    m_thread = std::thread([this] { run(); });
#else
    GH_ASSERT(false, "a background checkpointer in a build without threads: open the store with threads off");
#endif
}

WalCheckpointer::~WalCheckpointer()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
    sqlite3_close(m_db);
}

void WalCheckpointer::request(bool complete)
{
    {
        std::lock_guard lock(m_mutex);
        // A pending request already covers this one, unless only this one asks for a complete
        // checkpoint.
        if (m_requested && (m_complete || !complete))
            return;
        m_requested = true;
        m_complete = m_complete || complete;
    }
    m_wake.notify_one();
}

void WalCheckpointer::checkpointNow()
{
    if (!m_db)
        return;
    // With 4 completed and one running, the target is 6, since the fifth is the one already
    // running.
    std::unique_lock lock(m_mutex);
    // A checkpoint already running may have begun before the latest commit: wait for the one after it.
    const long target = m_completed + (m_running ? 2 : 1);
    m_requested = true;
    m_wake.notify_one();
    m_done.wait(lock, [&] { return m_completed >= target || m_stop; });
}

long WalCheckpointer::completed() const
{
    std::lock_guard lock(m_mutex);
    return m_completed;
}

void WalCheckpointer::run()
{
    std::unique_lock lock(m_mutex);
    for (;;)
    {
        m_wake.wait(lock, [&] { return m_requested || m_stop; });
        if (m_stop)
            return;
        const bool complete = m_complete;
        // Cleared before the mutex is released, so a request that arrives during the checkpoint
        // stays set and causes another round.
        m_requested = false;
        m_complete = false;
        m_running = true;
        lock.unlock();
        checkpoint(complete);
        lock.lock();
        m_running = false;
        ++m_completed;
        m_done.notify_all();
    }
}

void WalCheckpointer::checkpoint(bool complete)
{
    int logFrames = 0;
    int copiedFrames = 0;
    const int mode = complete ? SQLITE_CHECKPOINT_FULL : SQLITE_CHECKPOINT_PASSIVE;
    const int rc = sqlite3_wal_checkpoint_v2(m_db, nullptr, mode, &logFrames, &copiedFrames);
    // Busy is not reported: frames that could not be copied stay in the log for a later
    // checkpoint.
    if (rc != SQLITE_OK && rc != SQLITE_BUSY)
        m_log.warning(std::string("preference store: background checkpoint failed (") + sqlite3_errmsg(m_db) + ")");
}

} // namespace gh
