/*
 * Steps through the trucks of the showroom and keeps the choice where the levels can read it. The
 * step methods change truckNum and call showTruck, which switches the objects, the flags and the
 * arrow buttons together, then store the number and save. Positions count from 0 in truckNum and
 * showTruck, but from 1 in setTruckFlag and firstSetTruck.
 */
#include "menu/MenuScene.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/ui/Button.h"
#include "progress/SaveState.h"

#include <iterator>

namespace
{
using M = MenuScene;

/// One truck of the showroom, in roster order: its flag (the choice the levels read) and its showroom
/// object, each with the name the scene files and scripts use.
struct Truck
{
    // The flag is a plain pointer because the flags are static members, while the object is a
    // member pointer that needs a MenuScene to resolve.
    const char* flagName;
    bool* flag;
    const char* objectName;
    gh::Handle<gh::SceneObject> MenuScene::*object;
};

// "truck5ImageOpenWolrd" is spelt as the scene files spell it.
constexpr Truck kRoster[] = {
    {"truck1", &M::truck1, "truck1ImageOpenWorld", &M::truck1ImageOpenWorld},
    {"truck2", &M::truck2, "truck2ImageOpenWorld", &M::truck2ImageOpenWorld},
    {"truck3", &M::truck3, "truck3ImageOpenWorld", &M::truck3ImageOpenWorld},
    {"truck4", &M::truck4, "truck4ImageOpenWorld", &M::truck4ImageOpenWorld},
    {"truck5", &M::truck5, "truck5ImageOpenWolrd", &M::truck5ImageOpenWolrd},
    {"truck6", &M::truck6, "truck6ImageOpenWorld", &M::truck6ImageOpenWorld},
    {"truck7", &M::truck7, "truck7ImageOpenWorld", &M::truck7ImageOpenWorld},
    {"truck8", &M::truck8, "truck8ImageOpenWorld", &M::truck8ImageOpenWorld},
    {"truck9", &M::truck9, "truck9ImageOpenWorld", &M::truck9ImageOpenWorld},
    {"truck10", &M::truck10, "truck10ImageOpenWorld", &M::truck10ImageOpenWorld},
    {"truck11", &M::truck11, "truck11ImageOpenWorld", &M::truck11ImageOpenWorld},
    {"truck12", &M::truck12, "truck12ImageOpenWorld", &M::truck12ImageOpenWorld},
    {"truck13", &M::truck13, "truck13ImageOpenWorld", &M::truck13ImageOpenWorld},
    {"truck14", &M::truck14, "truck14ImageOpenWorld", &M::truck14ImageOpenWorld},
    {"truck15", &M::truck15, "truck15ImageOpenWorld", &M::truck15ImageOpenWorld},
    {"truck16", &M::truck16, "truck16ImageOpenWorld", &M::truck16ImageOpenWorld},
    {"truck17", &M::truck17, "truck17ImageOpenWorld", &M::truck17ImageOpenWorld},
};
// Stops the build when a truck is added to the table but not to kTrucks, since the range checks
// below rely on both being equal.
static_assert(std::size(kRoster) == MenuScene::kTrucks);
} // namespace

void MenuScene::describeShowroom(gh::TypeBuilder<MenuScene>& t)
{
    for (const Truck& truck : kRoster)
        t.staticField(truck.flagName, truck.flag).field(truck.objectName, truck.object);
    t.staticField("truckSelected", &MenuScene::truckSelected)
        .field("previousTruckButton", &MenuScene::previousTruckButton)
        .field("nextTruckButton", &MenuScene::nextTruckButton)
        .readOnly("truckNum", &MenuScene::truckNum)
        .operation("IncreaseTruckNum", &MenuScene::IncreaseTruckNum)
        .operation("DecreaseTruckNum", &MenuScene::DecreaseTruckNum)
        .operation("SelectedTruck", &MenuScene::SelectedTruck);
}

// The pointers lead to the real flags, in roster order, so writing through them changes the
// choice.
std::array<bool*, MenuScene::kTrucks> MenuScene::truckFlags()
{
    std::array<bool*, kTrucks> flags{};
    for (std::size_t i = 0; i < flags.size(); ++i)
        flags[i] = kRoster[i].flag;
    return flags;
}

void MenuScene::setTruckFlag(int number)
{
    // A number out of range keeps the present choice instead of clearing all flags.
    if (number < 1 || number > kTrucks)
        return;
    int n = 1;
    // Compares before counting on, so number 3 sets only the third flag and clears the other
    // sixteen.
    for (const Truck& truck : kRoster)
        *truck.flag = n++ == number;
}

// Returns 0 when no flag is set, which is why trucks count from 1 here. If several are set, the
// first in the roster wins.
int MenuScene::firstSetTruck()
{
    for (std::size_t i = 0; i < std::size(kRoster); ++i)
        if (*kRoster[i].flag)
            return static_cast<int>(i) + 1;
    return 0;
}

void MenuScene::showTruck(int n)
{
    if (n < 0 || n >= kTrucks)
        return;
    int i = 0;
    for (const Truck& truck : kRoster)
        setActive(this->*truck.object, i++ == n);
    // From position to number: position 0 sets the flag of truck1.
    setTruckFlag(n + 1);
    if (gh::Button* previous = previousTruckButton.get())
        previous->interactable = n > 0;
    if (gh::Button* next = nextTruckButton.get())
        next->interactable = n < kTrucks - 1;
}

void MenuScene::IncreaseTruckNum()
{
    // The last position is kTrucks - 1. With 17 trucks, 15 may still step to 16, and 16 stays;
    // there is no wrap to the first.
    if (truckNum > kTrucks - 2)
        return;
    ++truckNum;
    showTruck(truckNum);
    SaveState::truckNum = truckNum;
    save();
}

void MenuScene::DecreaseTruckNum()
{
    if (truckNum < 1)
        return;
    --truckNum;
    showTruck(truckNum);
    SaveState::truckNum = truckNum;
    save();
}

// Only marks that a choice was confirmed; which truck it is already stands in the flags set by
// showTruck.
void MenuScene::SelectedTruck()
{
    truckSelected = true;
}
