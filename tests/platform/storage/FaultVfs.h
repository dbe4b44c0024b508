#pragma once

#include <filesystem>
#include <new>
#include <set>
#include <sqlite3.h>
#include <string>

namespace storage_test
{

/// A SQLite VFS over the default one that makes the faults of a real device on demand: files that cannot
/// be opened (permissions, a read-only mount, a log that belongs to another user) and a disk that is full.
/// Open a store through it with `Settings::vfs = FaultVfs::name()`. Faults are process-wide; `reset` clears
/// them. For tests only, from one thread at a time.
class FaultVfs
{
public:
    /// The result an open of the database file for writing gets (SQLITE_OK: no fault).
    static inline int refuseWritableOpen = SQLITE_OK;
    /// The result every open of the database file gets, for reading too (SQLITE_OK: no fault).
    static inline int refuseAnyOpen = SQLITE_OK;
    /// Opens of the write-ahead log fail with SQLITE_CANTOPEN.
    static inline bool refuseLog = false;
    /// The disk's room for the files opened through this VFS together, in bytes (negative: no limit). A
    /// write that would grow them past it fails with SQLITE_FULL.
    static inline long long diskBytes = -1;
    /// Writes refused for want of room since the last reset.
    static inline int fullWrites = 0;

    /// Registers the VFS (once) and returns its name.
    static const char* name()
    {
        static const char* registered = install();
        return registered;
    }
    static void reset()
    {
        refuseWritableOpen = SQLITE_OK;
        refuseAnyOpen = SQLITE_OK;
        refuseLog = false;
        diskBytes = -1;
        fullWrites = 0;
    }
    /// Bytes the files opened through this VFS take now.
    static long long usedBytes()
    {
        long long used = 0;
        for (const std::string& path : paths())
        {
            std::error_code ec;
            const auto size = std::filesystem::file_size(path, ec);
            if (!ec)
                used += static_cast<long long>(size);
        }
        return used;
    }

private:
    struct File
    {
        sqlite3_file base;
        sqlite3_file* real;
    };

    static std::set<std::string>& paths()
    {
        static std::set<std::string> names;
        return names;
    }
    static sqlite3_vfs*& inner()
    {
        static sqlite3_vfs* vfs = nullptr;
        return vfs;
    }
    static sqlite3_file* real(sqlite3_file* file) { return reinterpret_cast<File*>(file)->real; }

    static const char* install()
    {
        static sqlite3_vfs vfs;
        inner() = sqlite3_vfs_find(nullptr);
        vfs = *inner();
        vfs.zName = "gearhaul-test-faults";
        vfs.szOsFile = static_cast<int>(sizeof(File)) + inner()->szOsFile;
        vfs.xOpen = &open;
        vfs.pNext = nullptr;
        sqlite3_vfs_register(&vfs, 0);
        return vfs.zName;
    }

    static int open(sqlite3_vfs*, const char* path, sqlite3_file* file, int flags, int* outFlags)
    {
        auto* f = reinterpret_cast<File*>(file);
        f->base.pMethods = nullptr;
        f->real = reinterpret_cast<sqlite3_file*>(f + 1);
        if (flags & SQLITE_OPEN_MAIN_DB)
        {
            if (refuseAnyOpen != SQLITE_OK)
                return refuseAnyOpen;
            if ((flags & SQLITE_OPEN_READWRITE) && refuseWritableOpen != SQLITE_OK)
                return refuseWritableOpen;
        }
        if ((flags & SQLITE_OPEN_WAL) && refuseLog)
            return SQLITE_CANTOPEN;
        const int rc = inner()->xOpen(inner(), path, f->real, flags, outFlags);
        if (rc != SQLITE_OK)
            return rc;
        if (path && (flags & (SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_WAL)))
            paths().insert(path);
        f->base.pMethods = &kMethods;
        return SQLITE_OK;
    }

    static int write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset)
    {
        if (diskBytes >= 0)
        {
            sqlite3_int64 size = 0;
            real(file)->pMethods->xFileSize(real(file), &size);
            const long long growth = offset + amount - size;
            if (growth > 0 && usedBytes() + growth > diskBytes)
            {
                ++fullWrites;
                return SQLITE_FULL;
            }
        }
        return real(file)->pMethods->xWrite(real(file), data, amount, offset);
    }

    static int close(sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); }
    static int read(sqlite3_file* f, void* d, int n, sqlite3_int64 o)
    {
        return real(f)->pMethods->xRead(real(f), d, n, o);
    }
    static int truncate(sqlite3_file* f, sqlite3_int64 n) { return real(f)->pMethods->xTruncate(real(f), n); }
    static int sync(sqlite3_file* f, int flags) { return real(f)->pMethods->xSync(real(f), flags); }
    static int fileSize(sqlite3_file* f, sqlite3_int64* n) { return real(f)->pMethods->xFileSize(real(f), n); }
    static int lock(sqlite3_file* f, int l) { return real(f)->pMethods->xLock(real(f), l); }
    static int unlock(sqlite3_file* f, int l) { return real(f)->pMethods->xUnlock(real(f), l); }
    static int reserved(sqlite3_file* f, int* out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); }
    static int control(sqlite3_file* f, int op, void* arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); }
    static int sectorSize(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
    static int device(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
    static int shmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out)
    {
        return real(f)->pMethods->xShmMap(real(f), region, size, extend, out);
    }
    static int shmLock(sqlite3_file* f, int offset, int n, int flags)
    {
        return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
    }
    static void shmBarrier(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }
    static int shmUnmap(sqlite3_file* f, int remove) { return real(f)->pMethods->xShmUnmap(real(f), remove); }
    static int fetch(sqlite3_file* f, sqlite3_int64 o, int n, void** out)
    {
        return real(f)->pMethods->xFetch(real(f), o, n, out);
    }
    static int unfetch(sqlite3_file* f, sqlite3_int64 o, void* p) { return real(f)->pMethods->xUnfetch(real(f), o, p); }

    static constexpr sqlite3_io_methods kMethods{
        3,        &close,      &read,   &write,  &truncate, &sync,       &fileSize, &lock,  &unlock, &reserved,
        &control, &sectorSize, &device, &shmMap, &shmLock,  &shmBarrier, &shmUnmap, &fetch, &unfetch};
};

} // namespace storage_test
