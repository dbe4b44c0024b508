// gearhaul: the game's executable. It joins the engine layer with the game's own components.
#include "platform/app/CommandLine.h"
#include "platform/app/GameApp.h"
#include "platform/reflect/TypeRegistry.h"

#include <iostream>
#include <string>
#include <vector>

namespace
{
constexpr const char* kVersion = "0.1.0";

gh::GameHooks gameHooks()
{
    gh::GameHooks hooks;
    hooks.registerTypes = [](gh::TypeRegistry&) {};
    return hooks;
}
} // namespace

int main(int argc, char** argv)
{
    const gh::ParsedCommandLine parsed = gh::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty())
    {
        std::cerr << "gearhaul: " << parsed.error << "\n";
        return 2;
    }
    const gh::Options& options = parsed.options;
    if (options.help)
    {
        std::cout << gh::usageText();
        return 0;
    }
    if (options.version)
    {
        std::cout << "gearhaul " << kVersion << "\n";
        return 0;
    }
    gh::GameApp app(options, gameHooks());
    if (!options.command.empty())
    {
        const std::string& command = options.command.front();
        if (command == "validate" && options.command.size() == 1)
            return app.validate();
        std::cerr << "gearhaul: unknown command '" << command << "' (see --help)\n";
        return 2;
    }
    return app.run();
}
