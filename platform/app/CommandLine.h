#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gh
{

/// The options of the `gearhaul` executable.
struct Options
{
    bool headless = false; ///< no window and no sound
    bool demo = false;     ///< the autopilot tours the game
    bool fullscreen = false;
    bool gles = false; ///< an OpenGL ES 3.0 context
    bool help = false;
    bool version = false;
    bool frameStats = false; ///< print the median frame work time at the end
    std::string dataDir;     ///< where the preference store and the log live
    std::string assetDir;    ///< the asset folder (default: the one the game was built with)
    std::string scene;       ///< start in this scene after the boot scene
    std::string script;      ///< run this automation script
    std::string screenshot;  ///< write a PNG of the last frame here
    long frames = -1;        ///< stop after this many frames (-1: no limit)
    int choice = 0;          ///< the value of the game's own numbered option (NumberOption); 0 when not given
    /// A subcommand and its words ("validate", "prefs get save" …); empty to play.
    std::vector<std::string> command;
};

/// The numbers one value from a script or the command line may take.
struct NumberRange
{
    std::string what;   ///< names the value in messages ("--frames", "the seconds to wait")
    double min = 0.0;   ///< the smallest allowed value
    double max = 0.0;   ///< the largest allowed value
    bool whole = false; ///< an integer: decimal digits with an optional '-', nothing else
};

/// A whole-number option the game adds to the command line, read into Options::choice.
struct NumberOption
{
    NumberRange range; ///< range.what is the option as typed ("--level"); empty: the game adds none
    std::string help;  ///< its --help line, option and value included
};

/// Reads the command line. Returns the options, or an error message for bad usage (exit status 2).
struct ParsedCommandLine
{
    Options options;
    std::string error;
};
[[nodiscard]] ParsedCommandLine parseCommandLine(const std::vector<std::string>& args,
                                                 const NumberOption& gameOption = {});

/// The most frames --frames or a script's `wait frames` may ask for (about 190 days at 60 frames a second).
constexpr double kMaxFrames = 1e9;

/// A number read by parseNumberInRange: the value, or a one-line message saying what is wrong.
struct ParsedNumber
{
    double value = 0.0;
    std::string error; ///< "" when the text is a number within the range
};

/// Reads all of `text` as a finite decimal number within the range. Refuses spaces, a '+' sign, hex,
/// "nan", "inf", overflow and anything after the number, so that no text is silently cut or saturated.
[[nodiscard]] ParsedNumber parseNumberInRange(std::string_view text, const NumberRange& range);

/// The --help text, with the game's own option.
[[nodiscard]] std::string usageText(const NumberOption& gameOption = {});

/// The default data directory: $XDG_DATA_HOME/gearhaul, else ~/.local/share/gearhaul.
[[nodiscard]] std::string defaultDataDirectory();

} // namespace gh
