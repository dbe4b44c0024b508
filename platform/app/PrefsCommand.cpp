/*
 * Runs one `gearhaul prefs` subcommand against the preference store and turns the outcome into an
 * exit status. runPrefsCommand checks the words with wordsOf before it touches the disk, opens the
 * store and passes both to runOn, which does the reading or writing. Results go to `out` and
 * messages to `err`. The status is 0 on success, 1 for an absent key or a failed write, and 2 for
 * bad usage or a store that does not open.
 */
#include "platform/app/PrefsCommand.h"

#include "platform/app/CommandLine.h"
#include "platform/core/Log.h"
#include "platform/storage/PreferenceStore.h"

#include <charconv>
#include <filesystem>
#include <iostream>

namespace gh
{

namespace
{
constexpr const char* kUsage = "usage: gearhaul prefs list | get KEY | set KEY TEXT | set-int KEY N | delete KEY";

// Words each subcommand takes after its name.
int wordsOf(const std::string& command)
{
    if (command == "list")
        return 0;
    if (command == "get" || command == "delete")
        return 1;
    if (command == "set" || command == "set-int")
        return 2;
    // Negative marks an unknown subcommand, which the caller tests for before comparing counts.
    return -1;
}

bool parseInt32(const std::string& text, int& value)
{
    const char* begin = text.data();
    const char* end = begin + text.size();
    const auto [stop, ec] = std::from_chars(begin, end, value);
    // Requiring stop == end refuses trailing text: "12x" stops at the x. A number beyond 32 bits,
    // such as 2147483648, sets ec instead.
    return !text.empty() && ec == std::errc() && stop == end;
}

int runOn(PreferenceStore& store, const std::vector<std::string>& words, std::ostream& out, std::ostream& err)
{
    // Indexing words without checks relies on runPrefsCommand having matched their count to the
    // subcommand.
    const std::string& command = words[0];
    if (command == "list")
    {
        for (const auto& e : store.list())
            out << e.key << '\t' << (e.isInteger ? "int" : "text") << '\t' << e.text << '\n';
        return 0;
    }
    const std::string& key = words[1];
    bool written = true;
    if (command == "get" || command == "delete")
    {
        if (!store.hasKey(key))
        {
            err << "gearhaul: prefs " << command << ": no key '" << key << "' in " << store.path() << "\n";
            return 1;
        }
        if (command == "get")
            out << store.rawValue(key).value_or("") << '\n';
        else
            written = store.deleteKey(key);
    }
    else if (command == "set")
        written = store.setString(key, words[2]);
    else
    {
        int value = 0;
        if (!parseInt32(words[2], value))
        {
            err << "gearhaul: prefs set-int: '" << words[2] << "' is not a 32-bit integer\n";
            return 2;
        }
        written = store.setInt(key, value);
    }
    if (!written)
    {
        err << "gearhaul: " << store.lastError() << "\n";
        return 1;
    }
    return 0;
}
} // namespace

int runPrefsCommand(const std::vector<std::string>& args, const std::string& dataDir, std::ostream& out,
                    std::ostream& err)
{
    std::vector<std::string> words = args;
    if (!words.empty() && words.front() == "prefs")
        words.erase(words.begin());
    // The extra one is the subcommand itself: `set KEY TEXT` must be exactly three words, so text
    // with spaces has to arrive as one argument.
    if (words.empty() || wordsOf(words[0]) < 0 || static_cast<int>(words.size()) != wordsOf(words[0]) + 1)
    {
        err << "gearhaul: " << kUsage << "\n";
        return 2;
    }
    const std::string directory = dataDir.empty() ? defaultDataDirectory() : dataDir;
    std::error_code ec;
    // The error_code overload keeps a failure here from throwing; whether the store can be used is
    // decided by the open below.
    std::filesystem::create_directories(directory, ec);
    Log log;
    std::string error;
    const auto store = PreferenceStore::open(directory, log, error, PreferenceStore::Settings::forCommandLine());
    if (!store)
    {
        err << "gearhaul: " << error << "\n";
        return 2;
    }
    return runOn(*store, words, out, err);
}

int runPrefsCommand(const std::vector<std::string>& args, const std::string& dataDir)
{
    return runPrefsCommand(args, dataDir, std::cout, std::cerr);
}

} // namespace gh
