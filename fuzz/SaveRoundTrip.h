#pragma once

// The round trip both progress targets check: a record that was read from an entry (or a document) is
// written again, enciphered, deciphered and read back, and must come back the same.

#include "fuzz/FuzzScratch.h"
#include "platform/storage/Base64.h"
#include "platform/storage/TripleDes.h"
#include "progress/Helper.h"
#include "progress/SaveState.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace gh::fuzz
{

/// The key phrase from the game's save settings, set on Helper as the game sets it; returns the phrase.
inline std::string loadSaveKeyPhrase()
{
    const std::string file = std::string(GEARHAUL_ASSET_DIR) + "/" + Helper::kSettingsFile;
    std::string error;
    if (!Helper::loadSettings(file, error))
        fail(error);
    std::ifstream in(file);
    return nlohmann::json::parse(in).at("hash").get<std::string>();
}

inline bool sameRecord(const SaveState& a, const SaveState& b)
{
    for (const auto& field : SaveState::storedFields())
        if (a.*(field.member) != b.*(field.member))
            return false;
    return true;
}

inline std::string describe(const SaveState& record)
{
    return Helper::Serialize(record);
}

/// Writes `record` as the game saves it and reads it back as the game loads it; aborts when anything
/// differs. `keyPhrase` is the phrase Helper holds: a fresh cipher must give the same entry as Helper's
/// kept one, which re-enciphers only the blocks that changed since the last save.
inline void checkRoundTrip(const SaveState& record, const std::string& keyPhrase)
{
    const std::string document = Helper::Serialize(record);
    const std::string entry = Helper::Encrypt(document);
    TripleDes fresh(keyPhrase);
    if (Base64::encode(fresh.encrypt(document)) != entry)
        fail("the kept cipher and a fresh one give different entries for\n" + document);
    if (fresh.encrypt(document).size() != 8 * (document.size() / 8 + 1))
        fail("the cipher text is not 8 × (n / 8 + 1) bytes long");
    std::string decrypted;
    try
    {
        decrypted = Helper::Decrypt(entry);
    }
    catch (const SaveFormatError& e)
    {
        fail(std::string("an entry the game wrote does not decipher: ") + e.what() + "\n" + document);
    }
    if (decrypted != document)
        fail("the deciphered entry differs from the document written:\n" + document + "\n---\n" + decrypted);
    SaveState back;
    try
    {
        back = Helper::Deserialize<SaveState>(decrypted);
    }
    catch (const SaveFormatError& e)
    {
        fail(std::string("a document the game wrote does not read: ") + e.what() + "\n" + document);
    }
    if (!sameRecord(back, record))
        fail("the record read back differs:\n" + document + "\n---\n" + describe(back));
    if (Helper::Serialize(back) != document)
        fail("the record read back is written differently:\n" + document);
}

} // namespace gh::fuzz
