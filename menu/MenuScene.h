#pragma once

#include "platform/core/Component.h"
#include "platform/reflect/TypeBuilder.h"

#include <array>

/// The menu controller. Its process-wide statics carry the player's choices into the levels: the truck
/// flags (exactly one set once the menu has started), the choose-button flag and the slalom course.
class MenuScene : public gh::Component
{
public:
    static constexpr int kTrucks = 17;

    static void describe(gh::TypeBuilder<MenuScene>& t);

    static inline bool truck1 = false;
    static inline bool truck2 = false;
    static inline bool truck3 = false;
    static inline bool truck4 = false;
    static inline bool truck5 = false;
    static inline bool truck6 = false;
    static inline bool truck7 = false;
    static inline bool truck8 = false;
    static inline bool truck9 = false;
    static inline bool truck10 = false;
    static inline bool truck11 = false;
    static inline bool truck12 = false;
    static inline bool truck13 = false;
    static inline bool truck14 = false;
    static inline bool truck15 = false;
    static inline bool truck16 = false;
    static inline bool truck17 = false;
    static inline bool truckSelected = false;
    static inline bool shortLap = false;
    static inline bool mediumLap = false;
    static inline bool longLap = false;

    /// The seventeen truck flags in roster order (truck1 first).
    [[nodiscard]] static std::array<bool*, kTrucks> truckFlags();
    /// Sets the flag of truck `number` (1 … 17) and clears the other sixteen; any other number changes none.
    static void setTruckFlag(int number);
    /// The number (1 … 17) of the first set truck flag, or 0 when none is set.
    [[nodiscard]] static int firstSetTruck();
};
