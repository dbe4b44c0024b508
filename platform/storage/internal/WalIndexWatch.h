#pragma once

#ifndef GEARHAUL_ENGINE_INTERNAL
#error "an engine-internal header: only platform/, the tests, benchmarks and fuzz targets include it"
#endif

#include <array>
#include <cstdint>

struct sqlite3;

namespace gh
{

/// Tells without a system call whether any connection may have committed to a WAL-mode database since a
/// moment this side marked. It reads the header of the shared wal-index (mapped through the connection's
/// own VFS), which every commit rewrites and which is part of SQLite's documented file format. "Maybe
/// changed" is always a safe answer: the caller then asks SQLite itself.
class WalIndexWatch
{
public:
    /// Watches the main database of `db`, which must be in WAL mode and have read once. Inactive (always
    /// "maybe changed") when the wal-index is not shared memory.
    explicit WalIndexWatch(sqlite3* db);

    /// Remembers the header as it is now.
    void mark();
    /// True only when the header still equals the one marked.
    [[nodiscard]] bool unchangedSinceMark() const;

private:
    static constexpr int kHeaderWords = 12; // the first copy of the 48-byte header

    void read(std::array<std::uint32_t, kHeaderWords>& out) const;

    const std::uint32_t* m_header = nullptr;
    std::array<std::uint32_t, kHeaderWords> m_mark{};
    bool m_marked = false;
};

} // namespace gh
