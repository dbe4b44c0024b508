#pragma once

#include <chrono>
#include <fstream>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace gh
{

/// The game's log: every line goes to stderr and, once a file is opened, to that file too, with the time
/// it was written. Lines are also kept in memory (the last few thousand) so tests can read what was written.
class Log
{
public:
    enum class Level
    {
        Info,
        Warning,
        Error
    };

    /// How many runs a log file keeps: this one and the two before it.
    static constexpr int kKeptRuns = 3;
    /// The start of the line that opens each run in the file.
    static constexpr std::string_view kRunMarker = "=== ";

    /// Opens the log file for this run: runs older than the last `kKeptRuns - 1` are cut from it, this run's
    /// `header` is written (after the time), then every line kept so far, so nothing written during start-up
    /// is missing from the file. Returns false (and logs to stderr only) if the file cannot be written.
    [[nodiscard]] bool openFile(const std::string& path, std::string_view header);
    /// Silences stderr (tests and benchmarks); the file and the memory copy still get every line.
    void setEcho(bool echo) { m_echo = echo; }

    void info(std::string_view line) { write(Level::Info, line); }
    void warning(std::string_view line) { write(Level::Warning, line); }
    void error(std::string_view line) { write(Level::Error, line); }
    void write(Level level, std::string_view line);

    /// The lines written so far (newest last), without their level prefix.
    [[nodiscard]] std::vector<std::string> lines() const;
    /// How many kept lines contain `text`.
    [[nodiscard]] int count(std::string_view text) const;
    void clearLines();

private:
    struct Entry
    {
        std::chrono::system_clock::time_point at;
        Level level;
        std::string text;
    };

    void writeToFile(const Entry& entry);

    mutable std::mutex m_mutex;
    std::ofstream m_file;
    std::vector<Entry> m_entries;
    bool m_echo = true;
};

} // namespace gh
