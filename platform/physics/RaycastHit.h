#pragma once

#include <glm/glm.hpp>

namespace gh
{

class Collider;
class RigidBody;
class SceneObject;

/// What a ray test found: the nearest collider along the ray. Pointers are valid within the calling step.
struct RaycastHit
{
    glm::vec3 point{0.0f};              ///< world coordinates
    glm::vec3 normal{0.0f, 1.0f, 0.0f}; ///< surface normal at the point, unit length
    float distance = 0.0f;              ///< metres from the ray's origin
    Collider* collider = nullptr;       ///< the collider hit (nullptr for a body without a known collider)
    RigidBody* body = nullptr;          ///< the rigid body hit, or nullptr for a static collider
    SceneObject* object = nullptr;      ///< the object that owns what was hit (the body's object for a body)
};

} // namespace gh
