// gearhaul: the game's executable. It joins the engine layer with the game's own components.
#include "app/GameSetup.h"
#include "platform/app/CommandLine.h"
#include "platform/app/GameApp.h"
#include "platform/app/PrefsCommand.h"
#include "platform/app/ScriptRunner.h"
#include "progress/SaveCommand.h"

#include <iostream>
#include <memory>
#include <string>
#include <vector>

// Settles the command line in stages, each of which returns: parse errors, --help, --version and
// the help topic need no app; the other commands follow, and with no command the game runs. Wrong
// usage returns 2.
int main(int argc, char** argv)
{
    const gh::ParsedCommandLine parsed =
        gh::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc), truckOption());
    if (!parsed.error.empty())
    {
        std::cerr << "gearhaul: " << parsed.error << "\n";
        return 2;
    }
    const gh::Options& options = parsed.options;
    if (options.help)
    {
        std::cout << gh::usageText(truckOption());
        return 0;
    }
    if (options.version)
    {
        std::cout << "gearhaul " << gameVersion() << "\n";
        return 0;
    }
    if (!options.command.empty() && options.command.front() == "help")
    {
        // The whole word list is compared, so both a bare "help" and "help script more" end in the
        // error.
        if (options.command != std::vector<std::string>{"help", "script"})
        {
            std::cerr << "gearhaul: help has one topic: 'gearhaul help script' (see --help)\n";
            return 2;
        }
        std::cout << gh::ScriptRunner::helpText();
        return 0;
    }
    // Built before the commands are told apart, because validate and schema run on the app with
    // the game's hooks.
    auto app = std::make_unique<gh::GameApp>(options, gameHooks());
    if (!options.command.empty())
    {
        const std::string& command = options.command.front();
        const std::string dataDir = options.dataDir.empty() ? gh::defaultDataDirectory() : options.dataDir;
        // With extra words after it, validate matches no branch and is reported as unknown, as is
        // save without exactly "show".
        if (command == "validate" && options.command.size() == 1)
            return app->validate();
        // Passes on the words after the command name; the list is empty if there are none.
        if (command == "schema")
            return app->schema({options.command.begin() + 1, options.command.end()});
        if (command == "prefs")
            return gh::runPrefsCommand({options.command.begin() + 1, options.command.end()}, dataDir);
        if (command == "save" && options.command.size() == 2 && options.command[1] == "show")
            return runSaveShow(dataDir, gh::assetDirectory(options));
        std::cerr << "gearhaul: unknown command '" << command << "' (see --help)\n";
        return 2;
    }
    // The loop owns the app: in the browser it outlives this function, which returns before the first frame.
    return gh::GameApp::run(std::move(app));
}
