// The stored progress entry as the game loads it: Base64, Triple DES, the XML document, the record. An
// entry that decodes to a record must survive a save and a load unchanged; anything else must be refused
// with SaveFormatError, which the save store catches and reports.

#include "fuzz/SaveRoundTrip.h"

namespace
{
std::string keyPhrase;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    keyPhrase = gh::fuzz::loadSaveKeyPhrase();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string entry(reinterpret_cast<const char*>(data), size);
    SaveState record;
    try
    {
        record = Helper::Deserialize<SaveState>(Helper::Decrypt(entry));
    }
    catch (const SaveFormatError&)
    {
        return 0;
    }
    gh::fuzz::checkRoundTrip(record, keyPhrase);
    return 0;
}
