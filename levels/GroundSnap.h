#pragma once

#include "platform/core/Component.h"
#include "platform/core/Preparable.h"
#include "platform/reflect/TypeBuilderFwd.h"

#include <glm/vec3.hpp>

/// Sets its object on the scene's generated terrain when it wakes: scenery and markers are authored by
/// their place on the map, and their height comes from the land there.
class GroundSnap : public gh::Component, public gh::Preparable
{
public:
    static void describe(gh::TypeBuilder<GroundSnap>& t);
    void awake() override;
    /// On the loader thread, snaps an object that wakes with its scene already, so that what is prepared
    /// after it (scenery under it) is made where it will stand; waking then leaves it there unless it moved.
    void prepare() override;

    float offset = 0.0f; ///< metres above the ground

private:
    void snap();

    bool m_prepared = false;
    glm::vec3 m_preparedAt{0.0f}; ///< the world position prepare() gave the object
};
