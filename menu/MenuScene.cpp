#include "menu/MenuScene.h"


void MenuScene::describe(gh::TypeBuilder<MenuScene>& t)
{
    static const char* const names[kTrucks] = {"truck1",  "truck2",  "truck3",  "truck4",  "truck5",  "truck6",
                                               "truck7",  "truck8",  "truck9",  "truck10", "truck11", "truck12",
                                               "truck13", "truck14", "truck15", "truck16", "truck17"};
    const auto flags = truckFlags();
    for (int i = 0; i < kTrucks; ++i)
        t.staticField(names[i], flags[i]);
    t.staticField("truckSelected", &MenuScene::truckSelected)
        .staticField("shortLap", &MenuScene::shortLap)
        .staticField("mediumLap", &MenuScene::mediumLap)
        .staticField("longLap", &MenuScene::longLap);
}

std::array<bool*, MenuScene::kTrucks> MenuScene::truckFlags()
{
    return {&truck1,  &truck2,  &truck3,  &truck4,  &truck5,  &truck6,  &truck7,  &truck8, &truck9,
            &truck10, &truck11, &truck12, &truck13, &truck14, &truck15, &truck16, &truck17};
}

void MenuScene::setTruckFlag(int number)
{
    if (number < 1 || number > kTrucks)
        return;
    const auto flags = truckFlags();
    for (int i = 0; i < kTrucks; ++i)
        *flags[i] = i + 1 == number;
}

int MenuScene::firstSetTruck()
{
    const auto flags = truckFlags();
    for (int i = 0; i < kTrucks; ++i)
        if (*flags[i])
            return i + 1;
    return 0;
}
