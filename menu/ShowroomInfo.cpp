/*
 * Writes the caption for whichever showroom truck is active. Each update looks for the first
 * active truck and compares it with m_shown, so the labels are rewritten only when the answer
 * changes.
 */
#include "menu/ShowroomInfo.h"

#include "driving/CarController.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/ui/Label.h"

#include <cmath>

namespace
{
const char* driveName(CarDriveType type)
{
    switch (type)
    {
        case CarDriveType::FrontWheelDrive:
            return "front-wheel drive";
        case CarDriveType::RearWheelDrive:
            return "rear-wheel drive";
        case CarDriveType::FourWheelDrive:
            return "four-wheel drive";
    }
    // Reached only by a value outside the three enumerators; it keeps the result a valid string.
    return "";
}
} // namespace

void ShowroomInfo::describe(gh::TypeBuilder<ShowroomInfo>& t)
{
    t.field("trucks", &ShowroomInfo::trucks)
        .field("names", &ShowroomInfo::names)
        .field("nameLabel", &ShowroomInfo::nameLabel)
        .field("tuningLabel", &ShowroomInfo::tuningLabel);
}

void ShowroomInfo::update()
{
    // -1 stands for no active truck. It is remembered too, so a truck that goes away and comes
    // back is captioned afresh.
    int shown = -1;
    for (size_t i = 0; i < trucks.size(); ++i)
        if (gh::SceneObject* truck = trucks[i].get(); truck && truck->activeSelf())
        {
            shown = static_cast<int>(i);
            break;
        }
    if (shown == m_shown)
        return;
    m_shown = shown;
    if (shown < 0)
        return;
    // A truck without an entry in `names` gets a number counted from 1: position 2 becomes "Truck
    // 3".
    if (gh::Label* label = nameLabel.get())
        label->text = static_cast<size_t>(shown) < names.size() ? names[static_cast<size_t>(shown)]
                                                                : "Truck " + std::to_string(shown + 1);
    // The handle needs no further check, as the search above has just resolved this entry.
    const auto* car = trucks[static_cast<size_t>(shown)]->getComponent<CarController>();
    if (gh::Label* label = tuningLabel.get(); label && car)
    {
        const char* unit = car->m_SpeedType == SpeedType::KPH ? "km/h" : "mph";
        label->text = "Power " + std::to_string(static_cast<int>(std::lround(car->m_FullTorqueOverAllWheels))) +
                      " Nm   Top speed " + std::to_string(static_cast<int>(std::lround(car->m_Topspeed))) + " " + unit +
                      "   " + driveName(car->m_CarDriveType);
    }
}
