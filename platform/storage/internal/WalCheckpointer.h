#pragma once

#ifndef GEARHAUL_ENGINE_INTERNAL
#error "an engine-internal header: only platform/, the tests, benchmarks and fuzz targets include it"
#endif

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

namespace gh
{

class Log;

/// Copies a SQLite write-ahead log back into its database on a background thread, through a connection
/// of its own, so that game commits do not wait for a checkpoint's fsync. Checkpoints are passive (they
/// never block a writer; what a reader still needs is left for the next one) unless one that completes
/// the log is asked for.
class WalCheckpointer
{
public:
    /// Opens a second connection to the database at `path` (through the SQLite VFS `vfs`, nullptr for the
    /// default) and starts the thread. `log` outlives this.
    WalCheckpointer(const std::string& path, Log& log, const char* vfs = nullptr);
    /// Stops the thread (after a checkpoint already running) and closes the connection.
    ~WalCheckpointer();
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

    /// Asks for a checkpoint soon; cheap, callable from any thread. Requests made while one runs merge.
    /// A passive checkpoint never waits for writers, so under a steady stream of commits it may never
    /// reach the end of the log; `complete` asks for one that holds writers back until it does.
    void request(bool complete = false);
    /// Runs a checkpoint and waits for it (tests, benchmarks).
    void checkpointNow();
    /// Checkpoints completed so far.
    [[nodiscard]] long completed() const;

private:
    void run();
    void checkpoint(bool complete);

    Log& m_log;
    sqlite3* m_db = nullptr;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    bool m_requested = false;
    bool m_complete = false;
    bool m_running = false;
    bool m_stop = false;
    long m_completed = 0;
    std::thread m_thread;
};

} // namespace gh
