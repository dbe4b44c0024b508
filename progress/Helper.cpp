/*
 * Turns a text into its stored form and back, with one cipher object shared by all callers.
 * Encrypt enciphers and then encodes as Base64, and Decrypt undoes the two steps in reverse order.
 * The cipher step throws std::logic_error until setKeyPhrase or loadSettings has supplied a
 * phrase.
 */
#include "progress/Helper.h"

#include "platform/storage/Base64.h"
#include "platform/storage/TripleDes.h"
#include "progress/SaveSettings.h"

std::string Helper::hash;
std::unique_ptr<gh::TripleDes> Helper::m_cipher;
unsigned Helper::m_generation = 0;

void Helper::setKeyPhrase(const std::string& keyPhrase)
{
    hash = keyPhrase;
    // The cipher was built from the previous phrase, so it is dropped and the next cipher() call
    // builds one from the new phrase.
    m_cipher.reset();
    ++m_generation;
}

bool Helper::loadSettings(const std::string& file, std::string& error)
{
    SaveSettings settings;
    if (!SaveSettings::read(file, settings, error))
        return false;
    setKeyPhrase(settings.hash);
    return true;
}

gh::TripleDes& Helper::cipher()
{
    if (hash.empty())
        throw std::logic_error("Helper: no save key phrase is set (" + std::string(kSettingsFile) + ")");
    // The key derived from the phrase and the cipher contexts are kept until the phrase changes.
    if (!m_cipher)
        m_cipher = std::make_unique<gh::TripleDes>(hash);
    return *m_cipher;
}

std::string Helper::Encrypt(const std::string& input)
{
    return gh::Base64::encode(cipher().encrypt(input));
}

std::string Helper::Decrypt(const std::string& input)
{
    // The limit applies to the encoded text and is tested before any decoding: 65536 bytes pass,
    // 65537 throw.
    if (input.size() > kMaxEntryBytes)
        throw SaveFormatError("the entry is " + std::to_string(input.size()) + " bytes long, more than the " +
                              std::to_string(kMaxEntryBytes) + " a progress entry can be");
    std::string bytes;
    std::string error;
    if (!gh::Base64::decode(input, bytes, error))
        throw SaveFormatError("the entry is not Base64: " + error);
    std::string plain;
    if (!cipher().decrypt(bytes, plain, error))
        throw SaveFormatError("the entry cannot be deciphered: " + error);
    return plain;
}
