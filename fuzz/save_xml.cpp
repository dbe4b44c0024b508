// The progress record's XML document as read after deciphering, so that the reader is reached without
// breaking the cipher. A document that reads must survive a save and a load unchanged; any other must be
// refused with SaveFormatError. The bytes are also enciphered as text and must decipher back whole.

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
    const std::string document(reinterpret_cast<const char*>(data), size);
    // Texts whose entry is longer than the game reads are left out of this check.
    if (const std::string entry = Helper::Encrypt(document);
        entry.size() <= Helper::kMaxEntryBytes && Helper::Decrypt(entry) != document)
        gh::fuzz::fail("a text does not decipher back to itself");
    SaveState record;
    try
    {
        record = Helper::Deserialize<SaveState>(document);
    }
    catch (const SaveFormatError&)
    {
        return 0;
    }
    gh::fuzz::checkRoundTrip(record, keyPhrase);
    return 0;
}
