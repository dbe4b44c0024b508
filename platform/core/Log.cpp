#include "platform/core/Log.h"

#include <cstdio>

namespace gh
{

namespace
{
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
} // namespace

bool Log::openFile(const std::string& path)
{
    std::lock_guard lock(m_mutex);
    m_file.open(path, std::ios::app);
    return m_file.is_open();
}

void Log::write(Level level, std::string_view line)
{
    std::lock_guard lock(m_mutex);
    const char* prefix = prefixOf(level);
    if (m_echo)
        std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
    if (m_file.is_open())
        m_file << prefix << line << '\n' << std::flush;
    if (m_lines.size() >= kKeptLines)
        m_lines.erase(m_lines.begin(), m_lines.begin() + kKeptLines / 2);
    m_lines.emplace_back(line);
}

std::vector<std::string> Log::lines() const
{
    std::lock_guard lock(m_mutex);
    return m_lines;
}

int Log::count(std::string_view text) const
{
    std::lock_guard lock(m_mutex);
    int n = 0;
    for (const auto& line : m_lines)
        if (line.find(text) != std::string::npos)
            ++n;
    return n;
}

void Log::clearLines()
{
    std::lock_guard lock(m_mutex);
    m_lines.clear();
}

} // namespace gh
