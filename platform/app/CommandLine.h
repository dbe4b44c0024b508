#pragma once

#include <optional>
#include <string>
#include <vector>

namespace gh
{

/// The options of the `gearhaul` executable.
struct Options
{
    bool headless = false; ///< no window and no sound
    bool demo = false;     ///< the autopilot tours the game
    bool fullscreen = false;
    bool help = false;
    bool version = false;
    std::string dataDir;    ///< where the preference store and the log live
    std::string assetDir;   ///< the asset folder (default: the one the game was built with)
    std::string scene;      ///< start in this scene after the boot scene
    std::string script;     ///< run this automation script
    std::string screenshot; ///< write a PNG of the last frame here
    long frames = -1;       ///< stop after this many frames (-1: no limit)
    int truck = 0;          ///< 1 … 17: the truck a level started directly uses (0: the run's current truck, truck 1)
    /// A subcommand and its words ("validate", "prefs get save" …); empty to play.
    std::vector<std::string> command;
};

/// Reads the command line. Returns the options, or an error message for bad usage (exit status 2).
struct ParsedCommandLine
{
    Options options;
    std::string error;
};
[[nodiscard]] ParsedCommandLine parseCommandLine(const std::vector<std::string>& args);

/// The --help text.
[[nodiscard]] std::string usageText();

/// The default data directory: $XDG_DATA_HOME/gearhaul, else ~/.local/share/gearhaul.
[[nodiscard]] std::string defaultDataDirectory();

} // namespace gh
