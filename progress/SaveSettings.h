#pragma once

#include <string>

namespace gh
{
template <typename C> class TypeBuilder;
}

/// The save settings of the game, read from its asset folder (settings/save.json):
///
///     { "hash": "the save key phrase" }
struct SaveSettings
{
    std::string hash; ///< the key phrase the progress record is enciphered under (never empty)

    /// Reads and checks the file; false, with `error` naming the file and the field, when it cannot.
    [[nodiscard]] static bool read(const std::string& file, SaveSettings& out, std::string& error);
    /// The settings' table: the key phrase, required and not empty.
    static void describe(gh::TypeBuilder<SaveSettings>& t);
};
