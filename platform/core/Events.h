#pragma once

#include "platform/core/Handle.h"

#include <glm/glm.hpp>

namespace gh
{

class SceneObject;

/// The start of a contact between two colliders, as seen from one of them.
struct Collision
{
    Handle<SceneObject> other;          ///< the object whose collider was hit (may be missing later)
    glm::vec3 point{0.0f};              ///< a contact point, world coordinates
    glm::vec3 normal{0.0f, 1.0f, 0.0f}; ///< contact normal, pointing toward this object
    float relativeSpeed = 0.0f;         ///< speed of approach along the normal, m/s
};

/// A pointer (mouse or finger) event on a widget or a scene collider.
struct PointerEvent
{
    int pointerId = 0;        ///< 0 the mouse or first finger, then one per finger
    glm::vec2 position{0.0f}; ///< in canvas units (1280 × 720 reference), origin bottom left
    glm::vec2 delta{0.0f};    ///< movement since the last event of this pointer, canvas units
};

} // namespace gh
