#include "platform/app/CommandLine.h"

#include <cstdlib>
#include <limits>

namespace gh
{

namespace
{
bool parseNumber(const std::string& text, long min, long max, long& out)
{
    try
    {
        size_t used = 0;
        const long value = std::stol(text, &used);
        if (used != text.size() || value < min || value > max)
            return false;
        out = value;
        return true;
    }
    catch (const std::exception&)
    {
        return false;
    }
}
} // namespace

std::string usageText()
{
    return "Usage: gearhaul [options]                     play (in a window; with no display, headless)\n"
           "       gearhaul [options] validate            load every scene of the build list and check it\n"
           "       gearhaul [options] prefs list | get KEY | set KEY TEXT | set-int KEY N | delete KEY\n"
           "       gearhaul [options] save show           decipher and print the progress record\n"
           "\n"
           "Options:\n"
           "  --headless          no window and no sound, same game\n"
           "  --fullscreen        start in full screen (F11 toggles it)\n"
           "  --demo              the autopilot tours the game modes\n"
           "  --data-dir DIR      where the preference store and the log live\n"
           "                      (default: $XDG_DATA_HOME/gearhaul or ~/.local/share/gearhaul)\n"
           "  --assets DIR        the game's asset folder\n"
           "  --scene NAME        start in this scene after the boot scene\n"
           "  --truck N           drive truck N (1 to 17, default 1) in a level started with --scene\n"
           "  --script FILE       run an automation script; exit 1 on the first failed expectation\n"
           "  --frames N          stop after N frames\n"
           "  --screenshot FILE   write a PNG of the last frame\n"
           "  --help              this text\n"
           "  --version           the game's version\n";
}

ParsedCommandLine parseCommandLine(const std::vector<std::string>& args)
{
    ParsedCommandLine out;
    Options& o = out.options;
    for (size_t i = 0; i < args.size(); ++i)
    {
        const std::string& a = args[i];
        auto value = [&](std::string& into)
        {
            if (i + 1 >= args.size())
            {
                out.error = "option " + a + " needs a value";
                return false;
            }
            into = args[++i];
            return true;
        };
        std::string text;
        if (!o.command.empty())
            o.command.push_back(a);
        else if (a == "--headless")
            o.headless = true;
        else if (a == "--demo")
            o.demo = true;
        else if (a == "--fullscreen")
            o.fullscreen = true;
        else if (a == "--help" || a == "-h")
            o.help = true;
        else if (a == "--version")
            o.version = true;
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
        else if (a == "--frames" || a == "--truck")
        {
            if (!value(text))
                return out;
            long n = 0;
            const bool frames = a == "--frames";
            if (!parseNumber(text, frames ? 0 : 1, frames ? std::numeric_limits<long>::max() : 17, n))
            {
                out.error = frames ? "--frames needs a whole number of frames, got '" + text + "'"
                                   : "--truck needs a truck number from 1 to 17, got '" + text + "'";
                return out;
            }
            if (frames)
                o.frames = n;
            else
                o.truck = static_cast<int>(n);
        }
        else if (!a.empty() && a[0] == '-')
        {
            out.error = "unknown option '" + a + "' (see --help)";
            return out;
        }
        else if (a == "validate" || a == "prefs" || a == "save")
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
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/gearhaul";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/gearhaul";
    return ".gearhaul";
}

} // namespace gh
