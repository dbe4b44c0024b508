#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/reflect/TypeBuilderFwd.h"

#include <cstdint>
#include <string>

class CarController;

/// The truck's instruments on the HUD: the speed in miles per hour in figures and on a dial's needle, the
/// gear and the revs. Every frame it reads the drive model of the active truck tagged "Player" (found again
/// whenever the one it read is gone or switched off), so one dashboard serves whichever truck the level
/// activated.
class Dashboard : public gh::Component
{
public:
    static void describe(gh::TypeBuilder<Dashboard>& t);
    void update() override;

    gh::Handle<gh::SceneObject> speedText; ///< label: whole miles per hour
    gh::Handle<gh::SceneObject> gearText;  ///< label: "1" … "5", "R" while backing up
    gh::Handle<gh::SceneObject> needle;    ///< image turned about its centre with the speed
    gh::Handle<gh::SceneObject> revsBar;   ///< image whose fill amount shows the revs, 0 … 1
    float dialMaxSpeed = 100.0f;           ///< mph at the end of the dial's scale
    float needleZeroAngle = 135.0f;        ///< degrees counter-clockwise from straight up at 0 mph
    float needleSweep = 270.0f;            ///< degrees clockwise from 0 mph to `dialMaxSpeed`

    /// The needle's image rotation (degrees counter-clockwise) for a speed in mph; beyond the scale it rests
    /// at the scale's end.
    [[nodiscard]] float NeedleAngle(float mph) const;
    /// The gear as the dashboard shows it: "R" when backing up, else gear number + 1.
    [[nodiscard]] static std::string GearName(std::int32_t gearNum, bool reversing);
    /// Whole miles per hour shown, rounded to the nearest.
    [[nodiscard]] static std::int32_t ShownSpeed(float mph);

private:
    [[nodiscard]] CarController* truck();

    gh::Handle<CarController> m_truck;
};
