#pragma once

#include <cstdint>

namespace gh
{

class Collider;
class RigidBody;
class SceneObject;

/// What a Bullet collision object stands for (its user pointer): a rigid body with its compound shape, or
/// one collider on its own (a static collider or a trigger). Engine-internal.
struct PhysicsRecord
{
    std::uint64_t id = 0;         ///< order of creation in the world: sorts contact pairs stably
    RigidBody* body = nullptr;    ///< set for a rigid body
    Collider* collider = nullptr; ///< set for a collider on its own
    bool trigger = false;

    /// The object that receives this record's callbacks.
    [[nodiscard]] SceneObject* owner() const;
    /// The rigid body the record moves with (itself, the trigger's body, or nullptr when static).
    [[nodiscard]] RigidBody* attachedBody() const;
};

} // namespace gh
