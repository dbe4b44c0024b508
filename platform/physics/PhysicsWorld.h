#pragma once

#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/RaycastHit.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <span>
#include <vector>

class btCollisionObject;
class btDiscreteDynamicsWorld;

namespace gh
{

class Collider;
class RigidBody;
struct PhysicsRecord;

/// One scene's dynamics world (Bullet): its bodies, colliders and triggers. Kept as a scene extension
/// (`scene.extension<PhysicsWorld>()`) and stepped by the PhysicsSystem in the fixed step. Contacts are
/// compared step by step; trigger entry/exit and collision start are delivered after the step, ordered by
/// the creation order of the two parties, so the same inputs give the same events and trajectory.
class PhysicsWorld
{
public:
    /// Collision groups (Bullet broadphase filter bits).
    static constexpr int kDynamicGroup = 1;
    static constexpr int kStaticGroup = 2;
    static constexpr int kKinematicGroup = 4;
    static constexpr int kTriggerGroup = 8;

    explicit PhysicsWorld(const PhysicsSettings& settings = {});
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The settings the world was made with (gravity as last set).
    [[nodiscard]] const PhysicsSettings& settings() const { return m_settings; }
    /// Gravity in m/s² (default PhysicsSettings::gravity).
    [[nodiscard]] glm::vec3 gravity() const;
    void setGravity(const glm::vec3& gravity);

    /// Moves the world on by `seconds`: reads moved transforms, runs the wheel colliders, steps Bullet,
    /// writes the bodies' poses back and collects the contact changes.
    void step(float seconds);
    /// Calls the trigger and collision callbacks collected by the last step (main thread, stable order).
    void deliverEvents();

    /// The nearest non-trigger collider along the ray, skipping `ignore` (a body, e.g. a wheel's own).
    /// `direction` need not be unit length. Returns false when nothing is hit within `maxDistance` metres.
    [[nodiscard]] bool raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit,
                               const RigidBody* ignore = nullptr) const;
    /// What raycast finds when it is a rigid body (dynamic or kinematic); false when the nearest hit is static
    /// or there is none. Cheaper where most rays meet nothing but scenery: the bodies are tried first, the
    /// static colliders only in front of the body found.
    [[nodiscard]] bool raycastBody(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                   RaycastHit& hit, const RigidBody* ignore = nullptr) const;

    /// One ray of raycastGroup: as raycast() takes it.
    struct Ray
    {
        glm::vec3 origin{0.0f};
        glm::vec3 direction{0.0f, -1.0f, 0.0f};
        float maxDistance = 0.0f;
    };
    /// Most rays in one raycastGroup call.
    static constexpr int kMaxGroupRays = 16;
    /// Ray tests of a few short rays close together (the wheels of a body): one broadphase query for the box
    /// around them all, then each ray against the objects found. Each ray gives what raycast() gives (of two
    /// hits at the very same distance it may name the other); `found[i]` says whether ray i hit.
    void raycastGroup(std::span<const Ray> rays, const RigidBody* ignore, std::span<RaycastHit> hits,
                      std::span<bool> found) const;

    /// The scene is unloading: from now on nothing leaving the world reports a trigger exit.
    void close();

    /// Number of Bullet collision objects in the world (tests, diagnostics).
    [[nodiscard]] int objectCount() const;
    /// Steps taken since the world was made.
    [[nodiscard]] long stepCount() const { return m_steps; }

private:
    friend struct PhysicsWorldAccess;

    struct Impl;
    struct Pair;
    struct Event;
    struct Touch;

    // For the physics components, through PhysicsWorldAccess (internal/PhysicsWorldAccess.h).
    [[nodiscard]] btDiscreteDynamicsWorld& dynamics();
    [[nodiscard]] std::unique_ptr<PhysicsRecord> makeRecord();
    void addBody(RigidBody& body);
    void removeBody(RigidBody& body);
    void addStandalone(Collider& collider);
    void removeStandalone(Collider& collider);
    void colliderMoved(Collider& collider);

    /// raycast limited to the colliders in the collision groups `groups`.
    [[nodiscard]] bool raycastGroups(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                     RaycastHit& hit, const RigidBody* ignore, int groups) const;
    /// Asserts that no step is running (the body and collider lists change only between steps).
    void checkNotStepping() const;
    void syncFromTransforms();
    void syncToTransforms();
    void collectContacts();
    /// Drops a record's pairs; the other party of each trigger pair is told of the exit at once.
    void forgetRecord(const PhysicsRecord& record);

    PhysicsSettings m_settings;
    std::unique_ptr<Impl> m_impl;
    std::vector<RigidBody*> m_bodies;
    std::vector<Collider*> m_standalone;
    /// Colliders whose transform or centre changed since the last step, synced (in adding order) before the
    /// next one; and the static ones woken in the last step, put back to sleep unless they move again.
    std::vector<Collider*> m_moved;
    std::vector<Collider*> m_woken;
    std::uint64_t m_nextId = 1;
    long m_steps = 0;
    bool m_closed = false;
    bool m_stepping = false; ///< inside step(): the lists of bodies and colliders must not change
};

} // namespace gh
