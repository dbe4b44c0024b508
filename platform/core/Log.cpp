/*
 * Every message becomes a timestamped entry in memory, which is echoed to stderr and, once a file
 * is open, appended there and flushed at once. Opening the file first trims older runs from it,
 * then writes this run's header and replays the entries kept so far, so start-up lines appear with
 * their original times. One mutex guards the entries and the file, and writeToFile relies on its
 * caller holding it.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <ctime>
#include <filesystem>

namespace gh
{

namespace
{
// On reaching this size, write drops the oldest half in one go, so the cost of shifting the vector
// is paid once per 2048 lines, not on each one.
constexpr size_t kKeptLines = 4096;

const char* prefixOf(Log::Level level)
{
    switch (level)
    {
        case Log::Level::Info:
            return "";
        case Log::Level::Warning:
            return "warning: ";
        case Log::Level::Error:
            return "error: ";
    }
    return "";
}

// "2026-12-23 21:30:05" (local time) for a run's header, "21:30:05.123" for a line.
std::string formatTime(std::chrono::system_clock::time_point at, bool withDate)
{
    const std::time_t seconds = std::chrono::system_clock::to_time_t(at);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[32];
    std::strftime(text, sizeof text, withDate ? "%Y-%m-%d %H:%M:%S" : "%H:%M:%S", &local);
    if (withDate)
        return text;
    // strftime stops at whole seconds, so the milliseconds come from the remainder of the time
    // since the epoch, padded to three digits: 7 ms gives ".007".
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(at.time_since_epoch()).count() % 1000;
    char withMillis[40];
    std::snprintf(withMillis, sizeof withMillis, "%s.%03d", text, static_cast<int>(millis));
    return withMillis;
}

// Cuts the file down to its last `runs` runs. Lines before the first run marker (a log from before runs were
// marked) count as one run. The shortened copy replaces the file in one rename, so a crash keeps one of them.
void keepLastRuns(const std::string& path, int runs)
{
    std::ifstream in(path);
    if (!in)
        return;
    std::vector<std::string> lines;
    std::vector<size_t> starts;
    for (std::string line; std::getline(in, line);)
    {
        // starts holds the index of each run's first line. The first line of the file counts even
        // without a marker, which makes unmarked leading lines a run.
        if (lines.empty() || line.starts_with(Log::kRunMarker))
            starts.push_back(lines.size());
        lines.push_back(std::move(line));
    }
    in.close();
    if (starts.size() <= static_cast<size_t>(runs))
        return;
    const std::string shortened = path + ".new";
    {
        std::ofstream out(shortened, std::ios::trunc);
        for (size_t i = runs > 0 ? starts[starts.size() - static_cast<size_t>(runs)] : lines.size(); i < lines.size();
             ++i)
            out << lines[i] << '\n';
        // A failed write leaves the original log untouched, since the rename is not reached. The
        // block also closes the copy before it is renamed.
        if (!out.flush())
            return;
    }
    // With an error code a failed rename does not throw, and the log simply keeps its older runs.
    std::error_code ec;
    std::filesystem::rename(shortened, path, ec);
}
} // namespace

bool Log::openFile(const std::string& path, std::string_view header)
{
    std::lock_guard lock(m_mutex);
    // One less than kKeptRuns, because the header below adds this run. Trimming comes before
    // opening, as an already open stream would go on writing to the file that the rename replaces.
    keepLastRuns(path, kKeptRuns - 1);
    m_file.open(path, std::ios::app);
    if (!m_file.is_open())
        return false;
    m_file << kRunMarker << formatTime(std::chrono::system_clock::now(), true) << " " << header << '\n';
    for (const Entry& entry : m_entries)
        writeToFile(entry);
    m_file.flush();
    return true;
}

void Log::writeToFile(const Entry& entry)
{
    m_file << formatTime(entry.at, false) << ' ' << prefixOf(entry.level) << entry.text << '\n';
}

void Log::write(Level level, std::string_view line)
{
    std::lock_guard lock(m_mutex);
    const char* prefix = prefixOf(level);
    // A string_view need not end in a null, so its length is passed as the precision.
    if (m_echo)
        std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
    if (m_entries.size() >= kKeptLines)
        m_entries.erase(m_entries.begin(), m_entries.begin() + kKeptLines / 2);
    m_entries.push_back({std::chrono::system_clock::now(), level, std::string(line)});
    if (m_file.is_open())
    {
        writeToFile(m_entries.back());
        m_file.flush();
    }
}

std::vector<std::string> Log::lines() const
{
    std::lock_guard lock(m_mutex);
    std::vector<std::string> texts;
    texts.reserve(m_entries.size());
    for (const Entry& entry : m_entries)
        texts.push_back(entry.text);
    return texts;
}

int Log::count(std::string_view text) const
{
    std::lock_guard lock(m_mutex);
    int n = 0;
    // Counts lines, not occurrences: a line with the text twice adds one, and an empty text
    // matches each line.
    for (const Entry& entry : m_entries)
        if (entry.text.find(text) != std::string::npos)
            ++n;
    return n;
}

void Log::clearLines()
{
    std::lock_guard lock(m_mutex);
    // Only the memory copy goes. Lines cleared before openFile never reach the file.
    m_entries.clear();
}

} // namespace gh
