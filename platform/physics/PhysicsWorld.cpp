#include "platform/physics/PhysicsWorld.h"

#include "platform/core/Assert.h"
#include "platform/core/Events.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsRecord.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/physics/WheelContact.h"
#include "platform/physics/internal/BulletMath.h"
#include "platform/physics/internal/ColliderAccess.h"
#include "platform/physics/internal/RigidBodyAccess.h"
#include "platform/physics/internal/WheelColliderAccess.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <algorithm>
#include <array>
#include <btBulletDynamicsCommon.h>

namespace gh
{

/// Two records touching in a step; a < b by id.
struct PhysicsWorld::Pair
{
    std::uint64_t a = 0;
    std::uint64_t b = 0;
    bool trigger = false;
    Handle<SceneObject> ownerA;
    Handle<SceneObject> ownerB;
    bool operator<(const Pair& o) const { return a != o.a ? a < o.a : b < o.b; }
    bool sameParties(const Pair& o) const { return a == o.a && b == o.b; }
};

/// A callback waiting for delivery after the step: `first` is told about `second`, then the reverse.
struct PhysicsWorld::Event
{
    enum class Kind
    {
        TriggerEnter,
        TriggerExit,
        Collision
    };
    Kind kind = Kind::Collision;
    Handle<SceneObject> first;
    Handle<SceneObject> second;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f}; ///< toward `first`
    float speed = 0.0f;
};

namespace
{
/// Bullet's pools of contact manifolds and collision algorithms, made small: the default 4096 of each fill
/// megabytes at every world's making, and a world with more contacts than a pool holds takes the rest from
/// the heap.
btDefaultCollisionConstructionInfo poolSizes()
{
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}
} // namespace

/// A manifold with contacts between two records in a step, the lower id first (`swapped`: Bullet has them
/// the other way round).
struct PhysicsWorld::Touch
{
    const PhysicsRecord* a = nullptr;
    const PhysicsRecord* b = nullptr;
    const btPersistentManifold* manifold = nullptr;
    bool swapped = false;
};

struct PhysicsWorld::Impl
{
    btDefaultCollisionConfiguration configuration{poolSizes()};
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<Pair> previous; ///< sorted
    std::vector<Pair> current;
    std::vector<Event> events;
    std::vector<Touch> touches; ///< kept between steps for its capacity
    /// Where each body's wheels are solved in turn: made once, not cleared for every body and step.
    std::array<WheelContact, PhysicsSettings::kMaxWheelsPerBody> wheelContacts;
};

namespace
{
const PhysicsRecord* recordOf(const btCollisionObject* object)
{
    return object ? static_cast<const PhysicsRecord*>(object->getUserPointer()) : nullptr;
}

/// The nearest hit that is not a trigger and not the ignored object.
struct RayCallback : btCollisionWorld::ClosestRayResultCallback
{
    RayCallback(const btVector3& from, const btVector3& to, const btCollisionObject* skip)
        : ClosestRayResultCallback(from, to), ignore(skip)
    {
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object == ignore || (object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE))
            return false;
        return ClosestRayResultCallback::needsCollision(proxy);
    }
    const btCollisionObject* ignore;
};

/// The ends of a ray in Bullet's terms; false for a ray of no length or direction.
bool rayEnds(const PhysicsWorld::Ray& ray, btVector3& from, btVector3& to)
{
    const float length = glm::length(ray.direction);
    if (length < 1e-8f || ray.maxDistance <= 0.0f)
        return false;
    const glm::vec3 end = ray.origin + ray.direction / length * ray.maxDistance;
    from = toBullet(ray.origin);
    to = toBullet(end);
    return true;
}

/// The hit of a finished ray test, if it has one.
bool readHit(const RayCallback& callback, float maxDistance, RaycastHit& hit)
{
    if (!callback.hasHit())
        return false;
    hit.point = toGlm(callback.m_hitPointWorld);
    hit.normal = glm::normalize(toGlm(callback.m_hitNormalWorld));
    hit.distance = callback.m_closestHitFraction * maxDistance;
    const PhysicsRecord* record = recordOf(callback.m_collisionObject);
    hit.collider = record ? record->collider : nullptr;
    hit.body = record ? record->attachedBody() : nullptr;
    hit.object = record ? record->owner() : nullptr;
    return true;
}

/// The collision objects whose broadphase bounds overlap a box, up to a fixed count (no allocation).
struct GroupCandidates : btBroadphaseAabbCallback
{
    static constexpr int kCapacity = 32;
    std::array<btCollisionObject*, kCapacity> objects{};
    int count = 0;
    bool overflow = false; ///< more were found than fit: the caller falls back to one ray test at a time
    bool process(const btBroadphaseProxy* proxy) override
    {
        if (count == kCapacity)
            overflow = true;
        else
            objects[count++] = static_cast<btCollisionObject*>(proxy->m_clientObject);
        return true;
    }
};

glm::vec3 velocityOf(const PhysicsRecord& record)
{
    return record.body ? RigidBodyAccess::velocityBeforeStep(*record.body) : glm::vec3(0.0f);
}
} // namespace

PhysicsWorld::PhysicsWorld(const PhysicsSettings& settings) : m_settings(settings), m_impl(std::make_unique<Impl>())
{
    m_impl->world.setGravity(toBullet(m_settings.gravity));
    // Bounds are worked out again for awake objects only: static colliders sleep and are re-bounded by
    // Collider::syncStandalone when they move, bodies wake when moved by code.
    m_impl->world.setForceUpdateAllAabbs(false);
}

PhysicsWorld::~PhysicsWorld()
{
    // Components leave the world when their scene unloads; those still here (objects moved to another
    // scene while awake) are told the world is gone, so they hold no pointer into it.
    for (RigidBody* body : std::vector<RigidBody*>(m_bodies))
        RigidBodyAccess::worldGone(*body);
    for (Collider* collider : std::vector<Collider*>(m_standalone))
        ColliderAccess::worldGone(*collider);
    auto& objects = m_impl->world.getCollisionObjectArray();
    for (int i = objects.size() - 1; i >= 0; --i)
        m_impl->world.removeCollisionObject(objects[i]);
}

glm::vec3 PhysicsWorld::gravity() const
{
    return toGlm(m_impl->world.getGravity());
}

void PhysicsWorld::setGravity(const glm::vec3& g)
{
    m_settings.gravity = g;
    m_impl->world.setGravity(toBullet(g));
}

btDiscreteDynamicsWorld& PhysicsWorld::dynamics()
{
    return m_impl->world;
}

int PhysicsWorld::objectCount() const
{
    return m_impl->world.getNumCollisionObjects();
}

std::unique_ptr<PhysicsRecord> PhysicsWorld::makeRecord()
{
    auto record = std::make_unique<PhysicsRecord>();
    record->id = m_nextId++;
    return record;
}

void PhysicsWorld::addBody(RigidBody& body)
{
    checkNotStepping();
    btRigidBody* b = RigidBodyAccess::bullet(body);
    const bool kinematic = body.isKinematic;
    const int group = kinematic ? kKinematicGroup : kDynamicGroup;
    const int mask =
        kinematic ? (kDynamicGroup | kTriggerGroup) : (kDynamicGroup | kStaticGroup | kKinematicGroup | kTriggerGroup);
    m_impl->world.addRigidBody(b, group, mask);
    m_bodies.push_back(&body);
}

void PhysicsWorld::removeBody(RigidBody& body)
{
    checkNotStepping();
    m_impl->world.removeRigidBody(RigidBodyAccess::bullet(body));
    std::erase(m_bodies, &body);
    forgetRecord(*RigidBodyAccess::record(body));
}

void PhysicsWorld::addStandalone(Collider& collider)
{
    checkNotStepping();
    btCollisionObject* object = ColliderAccess::standaloneObject(collider);
    int group = kStaticGroup;
    int mask = kDynamicGroup | kTriggerGroup;
    if (collider.isTrigger)
    {
        group = kTriggerGroup;
        mask = kDynamicGroup | kKinematicGroup | (collider.attachedRigidbody() ? kStaticGroup : 0);
    }
    m_impl->world.addCollisionObject(object, group, mask);
    m_standalone.push_back(&collider);
}

void PhysicsWorld::removeStandalone(Collider& collider)
{
    checkNotStepping();
    m_impl->world.removeCollisionObject(ColliderAccess::standaloneObject(collider));
    std::erase(m_standalone, &collider);
    std::erase(m_moved, &collider);
    std::erase(m_woken, &collider);
    forgetRecord(*ColliderAccess::record(collider));
}

void PhysicsWorld::colliderMoved(Collider& collider)
{
    m_moved.push_back(&collider);
}

void PhysicsWorld::checkNotStepping() const
{
    GH_ASSERT(!m_stepping,
              "the physics world changed during its step: add or remove bodies and colliders between steps");
}

void PhysicsWorld::step(float seconds)
{
    GH_ASSERT(!m_stepping, "the physics world stepped from within its own step");
    m_stepping = true;
    syncFromTransforms();
    for (RigidBody* body : m_bodies)
        if (!body->wheels().empty() && !body->isKinematic)
            WheelColliderAccess::simulate(*body, body->wheels(), *this, seconds, m_impl->wheelContacts);
    m_impl->world.stepSimulation(seconds, m_settings.bulletMaxSubSteps, seconds);
    ++m_steps;
    syncToTransforms();
    collectContacts();
    m_stepping = false;
}

void PhysicsWorld::syncFromTransforms()
{
    // A static collider is awake only in a step in which it moved: last step's are put to sleep unless
    // they are synced again now.
    for (Collider* c : m_woken)
        if (!ColliderAccess::moveQueued(*c))
            ColliderAccess::sleep(*c);
    m_woken.clear();
    // In the order the colliders joined, as the list of all of them would be walked: the broadphase's tree
    // and its pairs depend on the order of the bounds' updates.
    const auto joinedBefore = [](const Collider* x, const Collider* y)
    { return ColliderAccess::record(*x)->id < ColliderAccess::record(*y)->id; };
    if (!std::is_sorted(m_moved.begin(), m_moved.end(), joinedBefore))
        std::sort(m_moved.begin(), m_moved.end(), joinedBefore);
    for (Collider* c : m_moved)
        if (ColliderAccess::syncStandalone(*c, *this))
            m_woken.push_back(c);
    m_moved.clear();
    for (RigidBody* body : m_bodies)
        RigidBodyAccess::syncFromTransform(*body);
}

void PhysicsWorld::syncToTransforms()
{
    for (RigidBody* body : m_bodies)
        RigidBodyAccess::syncToTransform(*body);
}

void PhysicsWorld::collectContacts()
{
    auto& current = m_impl->current;
    auto& touches = m_impl->touches;
    current.clear();
    touches.clear();
    btDispatcher& dispatcher = m_impl->dispatcher;
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i)
    {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        if (manifold->getNumContacts() == 0)
            continue;
        const PhysicsRecord* r0 = recordOf(manifold->getBody0());
        const PhysicsRecord* r1 = recordOf(manifold->getBody1());
        if (!r0 || !r1 || (r0->trigger && r1->trigger))
            continue;
        if (!r0->attachedBody() && !r1->attachedBody())
            continue;
        const bool swap = r1->id < r0->id;
        touches.push_back({swap ? r1 : r0, swap ? r0 : r1, manifold, swap});
    }
    std::stable_sort(touches.begin(), touches.end(),
                     [](const Touch& x, const Touch& y)
                     { return x.a->id != y.a->id ? x.a->id < y.a->id : x.b->id < y.b->id; });
    auto& previous = m_impl->previous;
    for (size_t i = 0; i < touches.size(); ++i)
    {
        const Touch& t = touches[i];
        if (i > 0 && t.a == touches[i - 1].a && t.b == touches[i - 1].b)
            continue;
        Pair pair{t.a->id, t.b->id, t.a->trigger || t.b->trigger, {}, {}};
        // A pair touching in the last step keeps its handles; only a new one takes handles to its owners.
        const auto known = std::lower_bound(previous.begin(), previous.end(), pair);
        if (known != previous.end() && known->sameParties(pair))
        {
            pair.ownerA = std::move(known->ownerA);
            pair.ownerB = std::move(known->ownerB);
            current.push_back(std::move(pair));
            continue;
        }
        pair.ownerA = Handle<SceneObject>(t.a->owner());
        pair.ownerB = Handle<SceneObject>(t.b->owner());
        // The first contact point of the pair's first manifold; Bullet's normal points from body 1 toward
        // body 0: keep it pointing toward the lower-id party.
        const btManifoldPoint& p = t.manifold->getContactPoint(0);
        const glm::vec3 normalOnB = t.swapped ? -toGlm(p.m_normalWorldOnB) : toGlm(p.m_normalWorldOnB);
        Event e;
        e.kind = pair.trigger ? Event::Kind::TriggerEnter : Event::Kind::Collision;
        e.first = pair.ownerA;
        e.second = pair.ownerB;
        e.point = toGlm(p.getPositionWorldOnB());
        e.normal = normalOnB;
        e.speed = std::abs(glm::dot(velocityOf(*t.a) - velocityOf(*t.b), normalOnB));
        m_impl->events.push_back(e);
        current.push_back(std::move(pair));
    }
    // The pairs found again gave their handles away above; only those not found again are read here.
    for (const Pair& p : previous)
        if (p.trigger && !std::binary_search(current.begin(), current.end(), p))
        {
            Event e;
            e.kind = Event::Kind::TriggerExit;
            e.first = p.ownerA;
            e.second = p.ownerB;
            m_impl->events.push_back(e);
        }
    std::swap(previous, current);
}

void PhysicsWorld::close()
{
    m_closed = true;
    m_impl->events.clear();
}

void PhysicsWorld::forgetRecord(const PhysicsRecord& record)
{
    auto& previous = m_impl->previous;
    std::vector<Pair> exits;
    for (const Pair& p : previous)
        if ((p.a == record.id || p.b == record.id) && p.trigger)
            exits.push_back(p);
    std::erase_if(previous, [&](const Pair& p) { return p.a == record.id || p.b == record.id; });
    // Events already waiting for the leaving record are dropped: it reports nothing further.
    SceneObject* leaving = record.owner();
    // The party that stays is told of the exit at once, while the leaving object still exists.
    if (m_closed)
        return;
    for (const Pair& p : exits)
    {
        const bool leavingIsA = p.a == record.id;
        SceneObject* stays = leavingIsA ? p.ownerB.get() : p.ownerA.get();
        if (stays && leaving && stays != leaving)
            stays->forEachRunning([&](Component& c) { c.onTriggerExit(*leaving); });
    }
}

void PhysicsWorld::deliverEvents()
{
    std::vector<Event> events = std::move(m_impl->events);
    m_impl->events.clear();
    for (const Event& e : events)
    {
        for (int side = 0; side < 2; ++side)
        {
            SceneObject* self = side == 0 ? e.first.get() : e.second.get();
            SceneObject* other = side == 0 ? e.second.get() : e.first.get();
            // An object that was destroyed or left the world since the step reports nothing.
            if (!self || !other || self->destroyRequested() || other->destroyRequested() ||
                !self->activeInHierarchy() || !other->activeInHierarchy())
                break;
            switch (e.kind)
            {
                case Event::Kind::TriggerEnter:
                    self->forEachRunning([&](Component& c) { c.onTriggerEnter(*other); });
                    break;
                case Event::Kind::TriggerExit:
                    self->forEachRunning([&](Component& c) { c.onTriggerExit(*other); });
                    break;
                case Event::Kind::Collision:
                {
                    Collision collision;
                    collision.other = Handle<SceneObject>(other);
                    collision.point = e.point;
                    collision.normal = side == 0 ? e.normal : -e.normal;
                    collision.relativeSpeed = e.speed;
                    self->forEachRunning([&](Component& c) { c.onCollisionEnter(collision); });
                    break;
                }
            }
        }
    }
}

bool PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit,
                           const RigidBody* ignore) const
{
    return raycastGroups(origin, direction, maxDistance, hit, ignore, btBroadphaseProxy::AllFilter);
}

bool PhysicsWorld::raycastBody(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit,
                               const RigidBody* ignore) const
{
    RaycastHit body;
    if (!raycastGroups(origin, direction, maxDistance, body, ignore, kDynamicGroup | kKinematicGroup))
        return false;
    RaycastHit scenery;
    if (raycastGroups(origin, direction, body.distance, scenery, ignore, kStaticGroup) &&
        scenery.distance < body.distance)
        return false;
    hit = body;
    return true;
}

bool PhysicsWorld::raycastGroups(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                 RaycastHit& hit, const RigidBody* ignore, int groups) const
{
    btVector3 from;
    btVector3 to;
    if (!rayEnds({origin, direction, maxDistance}, from, to))
        return false;
    RayCallback callback(from, to, ignore ? RigidBodyAccess::bullet(*ignore) : nullptr);
    callback.m_collisionFilterMask = groups;
    // The default convex ray test is approximate (centimetres off on large boxes); GJK is exact.
    callback.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    m_impl->world.rayTest(from, to, callback);
    return readHit(callback, maxDistance, hit);
}

void PhysicsWorld::raycastGroup(std::span<const Ray> rays, const RigidBody* ignore, std::span<RaycastHit> hits,
                                std::span<bool> found) const
{
    GH_ASSERT(rays.size() <= static_cast<size_t>(kMaxGroupRays) && hits.size() >= rays.size() &&
                  found.size() >= rays.size(),
              "raycastGroup takes at most kMaxGroupRays rays and a hit and a flag for each");
    std::array<btVector3, kMaxGroupRays> from;
    std::array<btVector3, kMaxGroupRays> to;
    std::array<bool, kMaxGroupRays> valid{};
    btVector3 low(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
    btVector3 high = -low;
    for (size_t i = 0; i < rays.size(); ++i)
    {
        found[i] = false;
        valid[i] = rayEnds(rays[i], from[i], to[i]);
        if (!valid[i])
            continue;
        low.setMin(from[i]);
        low.setMin(to[i]);
        high.setMax(from[i]);
        high.setMax(to[i]);
    }
    GroupCandidates candidates;
    m_impl->broadphase.aabbTest(low, high, candidates);
    const btCollisionObject* skip = ignore ? RigidBodyAccess::bullet(*ignore) : nullptr;
    for (size_t i = 0; i < rays.size(); ++i)
    {
        if (!valid[i])
            continue;
        if (candidates.overflow)
        {
            found[i] = raycast(rays[i].origin, rays[i].direction, rays[i].maxDistance, hits[i], ignore);
            continue;
        }
        RayCallback callback(from[i], to[i], skip);
        callback.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
        // What btCollisionWorld::rayTest does with each object its broadphase ray finds.
        btTransform fromPose(btMatrix3x3::getIdentity(), from[i]);
        btTransform toPose(btMatrix3x3::getIdentity(), to[i]);
        for (int k = 0; k < candidates.count && callback.m_closestHitFraction > 0.0f; ++k)
        {
            btCollisionObject* object = candidates.objects[k];
            if (callback.needsCollision(object->getBroadphaseHandle()))
                btCollisionWorld::rayTestSingle(fromPose, toPose, object, object->getCollisionShape(),
                                                object->getWorldTransform(), callback);
        }
        found[i] = readHit(callback, rays[i].maxDistance, hits[i]);
    }
}

} // namespace gh
