/*
 * Holds the one table of stored fields that Helper walks both to write a record and to read it
 * back.
 */
#include "progress/SaveState.h"

#include "platform/reflect/TypeBuilder.h"

#include <array>

std::span<const SaveState::StoredField> SaveState::storedFields()
{
    // Static storage keeps the returned span valid after the function ends.
    static constexpr std::array<StoredField, 5> kFields{{
        {"gold", &SaveState::gold},
        {"level1Gold", &SaveState::level1Gold},
        {"completedLevel", &SaveState::completedLevel},
        {"upgradeOwned", &SaveState::upgradeOwned},
        {"secondUpgradeOwned", &SaveState::secondUpgradeOwned},
    }};
    return kFields;
}

void SaveState::describe(gh::TypeBuilder<SaveState>& t)
{
    t.staticField("truckNum", &truckNum).staticField("settingsbutton", &settingsbutton);
}
