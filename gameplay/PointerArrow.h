#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/reflect/TypeBuilderFwd.h"

#include <glm/vec3.hpp>
#include <vector>

class DirectionalArrow;
class FuelTimer;

/// The arrow that floats over the player's truck and points at the nearest place the player has not
/// used yet: a gas station while the tank is not full, and any of `places` (coin-run boxes, the
/// construction site) that still exist; each removes itself once used. With nothing left it hides.
/// It turns its object through the DirectionalArrow on it, shows or hides the child `mesh` and rolls the
/// mesh so that its flat face turns to the camera.
class PointerArrow : public gh::Component
{
public:
    static void describe(gh::TypeBuilder<PointerArrow>& t);
    void lateUpdate() override;

    std::vector<gh::Handle<gh::SceneObject>> gasStations; ///< pointed at until the tank is full
    std::vector<gh::Handle<gh::SceneObject>> places;      ///< pointed at while they exist
    gh::Handle<FuelTimer> fuelGauge;                      ///< tells whether the tank is full
    gh::Handle<gh::SceneObject> mesh;                     ///< the arrow's look, hidden with nothing to point at
    float height = 4.0f;                                  ///< metres above the truck

private:
    /// The truck the player drives, found again once the one followed is gone or hidden.
    [[nodiscard]] gh::SceneObject* player();
    [[nodiscard]] gh::SceneObject* nearestPlace(const glm::vec3& from) const;
    void faceTheCamera();
    /// The DirectionalArrow on this object, kept between frames and looked up again once it is gone.
    [[nodiscard]] DirectionalArrow* pointer();

    gh::Handle<gh::SceneObject> m_player;
    gh::Handle<DirectionalArrow> m_pointer;
};
