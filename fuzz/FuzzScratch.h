#pragma once

// Scratch files for the fuzz targets. The readers under test take file paths, so each input is written to
// a file in a scratch folder first: the folder is made once per process and removed at exit.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#ifndef GEARHAUL_ASSET_DIR
#error "the fuzz targets are built with GEARHAUL_ASSET_DIR, the game's asset folder"
#endif

namespace gh::fuzz
{

/// Stops the run with a message: a fuzz target's invariant did not hold (libFuzzer keeps the input).
[[noreturn]] inline void fail(const std::string& what)
{
    std::fprintf(stderr, "fuzz invariant broken: %s\n", what.c_str());
    std::abort();
}

/// This process's scratch folder ($TMPDIR/gearhaul-fuzz-PID), removed when the process exits.
inline const std::filesystem::path& scratchFolder()
{
    static const std::filesystem::path folder = []
    {
        auto path = std::filesystem::temp_directory_path() / ("gearhaul-fuzz-" + std::to_string(::getpid()));
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
        std::atexit(
            []
            {
                std::error_code ec;
                std::filesystem::remove_all(scratchFolder(), ec);
            });
        return path;
    }();
    return folder;
}

/// Writes `size` bytes to `file`, replacing it.
inline void writeFile(const std::filesystem::path& file, const std::uint8_t* data, std::size_t size)
{
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out)
        fail("cannot write " + file.string());
}

inline void writeFile(const std::filesystem::path& file, const std::string& text)
{
    writeFile(file, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

/// A copy of the game's asset folder in the scratch folder: every entry of the real one is linked, except
/// that scenes/ and prefabs/ are real folders (holding links to the shipped files), so an input can be
/// written there beside the game's own scenes and prefabs.
inline std::filesystem::path mirrorAssets()
{
    namespace fs = std::filesystem;
    const fs::path real = GEARHAUL_ASSET_DIR;
    const fs::path mirror = scratchFolder() / "assets";
    fs::create_directories(mirror);
    for (const auto& entry : fs::directory_iterator(real))
    {
        const std::string name = entry.path().filename().string();
        if (name != "scenes" && name != "prefabs")
        {
            fs::create_symlink(entry.path(), mirror / name);
            continue;
        }
        fs::create_directories(mirror / name);
        for (const auto& inner : fs::directory_iterator(entry.path()))
            fs::create_symlink(inner.path(), mirror / name / inner.path().filename());
    }
    return mirror;
}

} // namespace gh::fuzz
