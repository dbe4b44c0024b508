#include "platform/storage/internal/WalIndexWatch.h"

#include <cstddef>
#include <sqlite3.h>

namespace gh
{

namespace
{
constexpr int kRegionBytes = 32768; // SQLite maps the wal-index in regions of this size
}

WalIndexWatch::WalIndexWatch(sqlite3* db)
{
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file || !file->pMethods ||
        file->pMethods->iVersion < 2 || !file->pMethods->xShmMap)
        return;
    // Region 0 is already mapped by the connection; this hands back the same mapping, which lives as
    // long as the connection.
    volatile void* region = nullptr;
    if (file->pMethods->xShmMap(file, 0, kRegionBytes, 0, &region) == SQLITE_OK && region)
        m_header = static_cast<const std::uint32_t*>(const_cast<const void*>(region));
}

void WalIndexWatch::read(std::array<std::uint32_t, kHeaderWords>& out) const
{
    // Other processes write the header while we read it: a torn read only looks like a change.
    for (int i = 0; i < kHeaderWords; ++i)
        out[static_cast<size_t>(i)] = __atomic_load_n(m_header + i, __ATOMIC_ACQUIRE);
}

void WalIndexWatch::mark()
{
    if (!m_header)
        return;
    read(m_mark);
    m_marked = true;
}

bool WalIndexWatch::unchangedSinceMark() const
{
    if (!m_header || !m_marked)
        return false;
    std::array<std::uint32_t, kHeaderWords> now;
    read(now);
    return now == m_mark;
}

} // namespace gh
