/*
 * Reads the stored progress entry outside the running game and prints its deciphered text. The
 * steps depend on one another in order: the key phrase, the store, the entry, the deciphering and
 * last a trial parse of the record. The first of them to fail ends the run with a message on err,
 * which keeps out free for the document alone.
 */
#include "progress/SaveCommand.h"

#include "platform/core/Log.h"
#include "platform/storage/PreferenceStore.h"
#include "progress/Helper.h"
#include "progress/SaveManager.h"

#include <filesystem>
#include <iostream>

int runSaveShow(const std::string& dataDir, const std::string& assetDir, std::ostream& out, std::ostream& err)
{
    std::string error;
    if (!Helper::loadSettings((std::filesystem::path(assetDir) / Helper::kSettingsFile).string(), error))
    {
        err << "gearhaul: " << error << "\n";
        return 2;
    }
    // The error code keeps a file system failure from throwing; opening the store below then
    // decides whether the command can go on.
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    gh::Log log;
    const auto store = gh::PreferenceStore::open(dataDir, log, error, gh::PreferenceStore::Settings::forCommandLine());
    if (!store)
    {
        err << "gearhaul: " << error << "\n";
        return 2;
    }
    // No value can also mean that the key holds an integer, which the message below tells apart
    // through hasKey.
    const std::optional<std::string> entry = store->getString(SaveManager::kSaveKey);
    if (!entry)
    {
        err << "gearhaul: there is no progress entry \"" << SaveManager::kSaveKey << "\" in " << store->path()
            << (store->hasKey(SaveManager::kSaveKey) ? " (it holds an integer)" : "") << "\n";
        return 1;
    }
    std::string document;
    try
    {
        document = Helper::Decrypt(*entry);
    }
    catch (const SaveFormatError& e)
    {
        err << "gearhaul: the progress entry cannot be read: " << e.what() << "\n";
        return 1;
    }
    out << document << "\n";
    // Shown either way, so that a deciphered document the game would not take can be looked at.
    try
    {
        (void)Helper::Deserialize<SaveState>(document);
    }
    catch (const SaveFormatError& e)
    {
        err << "gearhaul: the progress entry is not a progress record: " << e.what() << "\n";
        return 1;
    }
    return 0;
}

int runSaveShow(const std::string& dataDir, const std::string& assetDir)
{
    return runSaveShow(dataDir, assetDir, std::cout, std::cerr);
}
