/*
 * Feeds the truck's speed, gear and revs to the HUD. Each frame `update` takes the truck from a
 * cached lookup, works out the direction of travel from the body's velocity, and passes the
 * figures through small conversion methods before writing them to labels and images. With no truck
 * found, the instruments keep their last reading.
 */
#include "levels/Dashboard.h"

#include "driving/CarController.h"
#include "gameplay/PlayerTag.h"
#include "gameplay/ScoreText.h"
#include "platform/core/Scene.h"
#include "platform/physics/RigidBody.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace
{
// Below this speed (mph) the truck counts as standing, whichever way it drifts.
constexpr float kReverseThreshold = 1.0f;
} // namespace

void Dashboard::describe(gh::TypeBuilder<Dashboard>& t)
{
    t.field("speedText", &Dashboard::speedText)
        .field("gearText", &Dashboard::gearText)
        .field("needle", &Dashboard::needle)
        .field("revsBar", &Dashboard::revsBar)
        .field("dialMaxSpeed", &Dashboard::dialMaxSpeed)
        .field("needleZeroAngle", &Dashboard::needleZeroAngle)
        .field("needleSweep", &Dashboard::needleSweep)
        .check(
            [](Dashboard& d, gh::LoadContext& ctx)
            {
                // `NeedleAngle` divides by this value, so zero is reported as a load failure.
                if (d.dialMaxSpeed <= 0.0f)
                    ctx.fail("dialMaxSpeed must be above 0");
            });
}

float Dashboard::NeedleAngle(float mph) const
{
    // With the defaults, 50 mph gives a share of 0.5 and an angle of 135 - 270 * 0.5 = 0, straight
    // up; 100 mph and beyond give -135.
    const float share = std::clamp(mph / dialMaxSpeed, 0.0f, 1.0f);
    return needleZeroAngle - needleSweep * share;
}

std::string Dashboard::GearName(std::int32_t gearNum, bool reversing)
{
    // Gear numbers count from 0, so gear 0 shows as "1".
    return reversing ? std::string("R") : std::to_string(gearNum + 1);
}

std::int32_t Dashboard::ShownSpeed(float mph)
{
    // A negative speed shows as 0, and 42.5 rounds up to 43.
    return static_cast<std::int32_t>(std::lround(std::max(mph, 0.0f)));
}

CarController* Dashboard::truck()
{
    // The cached truck is used only while it is enabled and still tagged as the player's.
    // Otherwise the search result replaces it, and a null result means searching again next frame.
    if (CarController* car = m_truck.get(); car && car->isActiveAndEnabled() && car->object().tag() == kPlayerTag)
        return car;
    CarController* car = findOnPlayer<CarController>(scene());
    m_truck = gh::Handle<CarController>(car);
    return car;
}

void Dashboard::update()
{
    CarController* car = truck();
    if (!car)
        return;
    const float mph = car->CurrentSpeed();
    bool reversing = false;
    // The dot product is negative when the truck moves against its own forward direction. Without
    // a rigid body the gear never shows "R".
    if (const auto* body = car->object().getComponent<gh::RigidBody>(); body && mph > kReverseThreshold)
        reversing = glm::dot(body->velocity(), car->object().transform().forward()) < 0.0f;
    setLabelText(speedText, std::to_string(ShownSpeed(mph)));
    setLabelText(gearText, GearName(car->GearNum(), reversing));
    if (gh::SceneObject* o = needle.get())
        if (auto* image = o->getComponent<gh::Image>())
            image->rotation = NeedleAngle(mph);
    if (gh::SceneObject* o = revsBar.get())
        if (auto* image = o->getComponent<gh::Image>())
            image->fillAmount = std::clamp(car->Revs(), 0.0f, 1.0f);
}
