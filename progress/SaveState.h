#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace gh
{
template <typename C> class TypeBuilder;
}

/// The player's lasting progress: five stored integers, kept in the preference entry "save" by
/// SaveManager, and two process-wide values that are never stored.
class SaveState
{
public:
    /// A stored field: its element name in the entry and its member.
    struct StoredField
    {
        std::string_view name;
        std::int32_t SaveState::*member;
    };

    std::int32_t gold = 0;               ///< the player's money
    std::int32_t level1Gold = 0;         ///< the last slalom score
    std::int32_t completedLevel = 0;     ///< completed levels, raised by SaveManager::CompleteLevel
    std::int32_t upgradeOwned = 0;       ///< kept as stored; nothing reads it
    std::int32_t secondUpgradeOwned = 0; ///< kept as stored; nothing reads it

    /// The current truck number, 0 to 16; 0 when the process starts, never stored.
    inline static std::int32_t truckNum = 0;
    /// The graphics-quality choice: 0 low, 1 high, 2 ultra; 1 when the process starts, never stored.
    inline static std::int32_t settingsbutton = 1;

    /// The root element of the stored document.
    static constexpr std::string_view kXmlRoot = "SaveState";
    /// The stored fields in document order.
    [[nodiscard]] static std::span<const StoredField> storedFields();

    /// Registers the two statics for scripts.
    static void describe(gh::TypeBuilder<SaveState>& t);
};
