#pragma once

#include "platform/storage/XmlRecord.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace gh
{
class TripleDes;
}

/// A stored progress entry that cannot be read; the message says what is wrong with it.
class SaveFormatError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// Converts the progress record to and from its stored form: an XML document, as UTF-8, enciphered with
/// two-key Triple DES under the MD5 digest of the key phrase, carried as Base64 text. All static.
class Helper
{
public:
    Helper() = delete;

    /// The key phrase's settings file, relative to the asset folder: { "hash": "…" }.
    static constexpr const char* kSettingsFile = "settings/save.json";
    /// The largest entry Decrypt reads; the entry comes from storage a user can edit.
    static constexpr std::size_t kMaxEntryBytes = 64 * 1024;

    /// The XML document of a record (a class with kXmlRoot and storedFields()).
    template <typename T> [[nodiscard]] static std::string Serialize(const T& toSerialize);
    /// The record read back from a document; throws SaveFormatError saying what is wrong.
    template <typename T> [[nodiscard]] static T Deserialize(const std::string& toDeserialize);
    /// The stored form of a text. Throws std::logic_error when no key phrase is set.
    [[nodiscard]] static std::string Encrypt(const std::string& input);
    /// The inverse of Encrypt; throws SaveFormatError saying what is wrong with `input`.
    [[nodiscard]] static std::string Decrypt(const std::string& input);

    /// Sets the key phrase of the cipher (from the game's settings, see loadSettings).
    static void setKeyPhrase(const std::string& keyPhrase);
    [[nodiscard]] static bool hasKeyPhrase() { return !hash.empty(); }
    /// Changes each time the key phrase is set, so callers may keep enciphered texts until it does.
    [[nodiscard]] static unsigned keyPhraseGeneration() { return m_generation; }
    /// Reads the key phrase from a settings file { "hash": "…" }; false (and `error`) when it cannot.
    [[nodiscard]] static bool loadSettings(const std::string& file, std::string& error);

private:
    [[nodiscard]] static gh::TripleDes& cipher();

    static std::string hash;
    static std::unique_ptr<gh::TripleDes> m_cipher;
    static unsigned m_generation;
};

template <typename T> std::string Helper::Serialize(const T& toSerialize)
{
    const auto fields = T::storedFields();
    std::vector<gh::XmlRecord::Field> values;
    values.reserve(fields.size());
    for (const auto& field : fields)
        values.push_back({field.name, toSerialize.*(field.member)});
    return gh::XmlRecord::write(T::kXmlRoot, values);
}

template <typename T> T Helper::Deserialize(const std::string& toDeserialize)
{
    const auto fields = T::storedFields();
    std::vector<std::string_view> names;
    names.reserve(fields.size());
    for (const auto& field : fields)
        names.push_back(field.name);
    std::string error;
    const auto values = gh::XmlRecord::read(toDeserialize, T::kXmlRoot, names, error);
    if (!values)
        throw SaveFormatError(error);
    T record{};
    for (std::size_t i = 0; i < fields.size(); ++i)
        if ((*values)[i])
            record.*(fields[i].member) = *(*values)[i];
    return record;
}
