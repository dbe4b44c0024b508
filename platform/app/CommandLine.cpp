/*
 * Turns the argument list into Options or one error text, and holds the reader that numeric option
 * values go through. parseCommandLine() walks the words once from left to right: options are taken
 * until the first command word, and from then on every word belongs to that command. It stops at
 * the first mistake, with the fields read so far left set. usageText() and defaultDataDirectory()
 * stand apart and only build text.
 */
#include "platform/app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace gh
{

namespace
{
// Whole bounds print as integers ("1000000", not "1e+06") so that messages read plainly.
std::string showBound(double bound)
{
    // Below 1e15 the integer form takes at most 15 digits and a sign, well within the buffer;
    // larger or fractional bounds such as 0.25 go through %g, which is short too.
    char text[32];
    if (std::abs(bound) < 1e15 && bound == std::floor(bound))
        std::snprintf(text, sizeof text, "%.0f", bound);
    else
        std::snprintf(text, sizeof text, "%g", bound);
    return text;
}
} // namespace

ParsedNumber parseNumberInRange(std::string_view text, const NumberRange& range)
{
    ParsedNumber out;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    bool read = false;
    if (range.whole)
    {
        // "12.5" reads as 12 and stops at the dot, so end is not last and the text is refused; an
        // empty text or a value beyond long long fails through ec.
        long long whole = 0;
        const auto [end, ec] = std::from_chars(first, last, whole);
        read = ec == std::errc() && end == last;
        out.value = static_cast<double>(whole);
    }
    else
    {
        // from_chars takes no '+', no spaces and no "0x"; it does take "nan" and "inf", refused below.
        const auto [end, ec] = std::from_chars(first, last, out.value, std::chars_format::general);
        // A nan compares false with both bounds, so without isfinite() it would pass the range
        // check below.
        read = ec == std::errc() && end == last && std::isfinite(out.value);
    }
    // On an error, value may still hold what was read, such as 500 against a limit of 100, so
    // callers must look at error first.
    if (!read || out.value < range.min || out.value > range.max)
        out.error = range.what + " must be a " + (range.whole ? "whole " : "") + "number from " + showBound(range.min) +
                    " to " + showBound(range.max) + ", got '" + std::string(text) + "'";
    return out;
}

// The game's line appears only when it has help text; that text brings the option's name, while
// the two leading spaces and the line break are added here.
std::string usageText(const NumberOption& gameOption)
{
    return "Usage: gearhaul [options]                     play (in a window; with no display, headless)\n"
           "       gearhaul [options] validate            load every scene of the build list and check it\n"
           "       gearhaul [options] prefs list | get KEY | set KEY TEXT | set-int KEY N | delete KEY\n"
           "       gearhaul [options] save show           decipher and print the progress record\n"
           "       gearhaul help script                   the automation script language\n"
           "       gearhaul [options] schema [TYPE]       the fields, operations and statics files and scripts name\n"
           "\n"
           "Options:\n"
           "  --headless          no window and no sound, same game\n"
           "  --fullscreen        start in full screen (F11 toggles it)\n"
           "  --gles              draw through OpenGL ES 3.0 (also the fallback where desktop GL is missing)\n"
           "  --demo              the autopilot tours the game modes\n"
           "  --data-dir DIR      where the preference store and the log live\n"
           "                      (default: $XDG_DATA_HOME/gearhaul or ~/.local/share/gearhaul)\n"
           "  --assets DIR        the game's asset folder\n"
           "  --scene NAME        start in this scene after the boot scene\n" +
           (gameOption.help.empty() ? std::string() : "  " + gameOption.help + "\n") +
           "  --script FILE       run an automation script; exit 1 on the first failed expectation\n"
           "  --frames N          stop after N frames\n"
           "  --screenshot FILE   write a PNG of the last frame\n"
           "  --frame-stats       print the median work time of a frame (after a warm-up) at the end\n"
           "  --help              this text\n"
           "  --version           the game's version\n";
}

ParsedCommandLine parseCommandLine(const std::vector<std::string>& args, const NumberOption& gameOption)
{
    ParsedCommandLine out;
    Options& o = out.options;
    for (size_t i = 0; i < args.size(); ++i)
    {
        const std::string& a = args[i];
        // Takes the word after the option and moves i onto it, so the loop does not read it again
        // as an option. The word is taken as it stands: in "--scene --demo" the scene is named
        // "--demo".
        auto value = [&](std::string& into)
        {
            if (i + 1 >= args.size())
            {
                out.error = "option " + a + " needs a value";
                return false;
            }
            // An empty name or path is always a slip (an unset shell variable), never a choice.
            if (args[i + 1].empty())
            {
                out.error = "option " + a + " needs a value, got ''";
                return false;
            }
            into = args[++i];
            return true;
        };
        std::string text;
        // Once a command is set its words are kept unread, so in "prefs set KEY --demo" the last
        // word belongs to the command, and options must come before it.
        if (!o.command.empty())
            o.command.push_back(a);
        else if (a == "--headless")
            o.headless = true;
        else if (a == "--demo")
            o.demo = true;
        else if (a == "--fullscreen")
            o.fullscreen = true;
        else if (a == "--gles")
            o.gles = true;
        else if (a == "--help" || a == "-h")
            o.help = true;
        else if (a == "--version")
            o.version = true;
        else if (a == "--frame-stats")
            o.frameStats = true;
        else if (a == "--data-dir")
        {
            if (!value(o.dataDir))
                return out;
        }
        else if (a == "--assets")
        {
            if (!value(o.assetDir))
                return out;
        }
        else if (a == "--scene")
        {
            if (!value(o.scene))
                return out;
        }
        else if (a == "--script")
        {
            if (!value(o.script))
                return out;
        }
        else if (a == "--screenshot")
        {
            if (!value(o.screenshot))
                return out;
        }
        else if (a == "--frames" || (!gameOption.range.what.empty() && a == gameOption.range.what))
        {
            if (!value(text))
                return out;
            const bool frames = a == "--frames";
            const ParsedNumber n =
                parseNumberInRange(text, frames ? NumberRange{a, 0, kMaxFrames, true} : gameOption.range);
            if (!n.error.empty())
            {
                out.error = n.error;
                return out;
            }
            // The range check has bounded frames to 1e9, which fits even a 32-bit long, so that
            // cast cannot overflow. The cast to int relies on the game giving its option a range
            // that fits an int.
            if (frames)
                o.frames = static_cast<long>(n.value);
            else
                o.choice = static_cast<int>(n.value);
        }
        else if (!a.empty() && a[0] == '-')
        {
            out.error = "unknown option '" + a + "' (see --help)";
            return out;
        }
        else if (a == "validate" || a == "prefs" || a == "save" || a == "schema" || a == "help")
            o.command.push_back(a);
        else
        {
            out.error = "unknown command '" + a + "' (see --help)";
            return out;
        }
    }
    return out;
}

std::string defaultDataDirectory()
{
    // A variable that is set but empty counts as unset. With neither variable the folder is
    // relative, so it depends on the working directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/gearhaul";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/gearhaul";
    return ".gearhaul";
}

} // namespace gh
