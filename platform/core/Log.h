#pragma once

#include <fstream>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace gh
{

/// The game's log: every line goes to stderr and, once a file is opened, to that file too.
/// Lines are also kept in memory (the last few thousand) so tests can read what was written.
class Log
{
public:
    enum class Level
    {
        Info,
        Warning,
        Error
    };

    /// Opens (appends to) the log file; lines written before stay on stderr only.
    [[nodiscard]] bool openFile(const std::string& path);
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
    mutable std::mutex m_mutex;
    std::ofstream m_file;
    std::vector<std::string> m_lines;
    bool m_echo = true;
};

} // namespace gh
