/*
 * Ties a Bullet rigid body to a scene object and gives it one compound shape made from the
 * colliders below that object. Bullet places a body by its centre of mass and the scene by the
 * transform's origin, so poses are shifted by m_centerOfMass on the way in and back on the way
 * out. Enabling builds record, shape and body, gathers colliders and wheels, and only then enters
 * the world; disabling leaves the world before freeing them. Around a step, syncFromTransform
 * takes over outside moves and syncToTransform writes the result back. Both keep the last agreed
 * pose in m_writtenPosition and m_writtenRotation, which is how an outside move is told from the
 * body's own.
 */
#include "platform/physics/RigidBody.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsRecord.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/WheelCollider.h"
#include "platform/physics/internal/BulletMath.h"
#include "platform/physics/internal/PhysicsWorldAccess.h"
#include "platform/physics/internal/WheelColliderAccess.h"
#include "platform/reflect/TypeBuilder.h"

#include <algorithm>
#include <btBulletDynamicsCommon.h>

namespace gh
{

namespace
{
/// Calls `fn` on the components of type T under `object` (itself included) that belong to `body`'s
/// subtree, not descending into objects that carry another rigid body.
template <typename T, typename Fn> void forEachUnder(SceneObject& object, const RigidBody& body, Fn&& fn)
{
    // A disabled inner body does not stop the walk, so what lies below it counts for the outer
    // body.
    if (RigidBody* own = object.getComponent<RigidBody>(); own && own != &body && own->isActiveAndEnabled())
        return;
    for (const auto& c : object.components())
        if (auto* typed = dynamic_cast<T*>(c.get()); typed && typed->isActiveAndEnabled())
            fn(*typed);
    // Walks a copy of the child list, so `fn` may change the hierarchy without breaking the loop.
    for (SceneObject* child : std::vector<SceneObject*>(object.children()))
        forEachUnder<T>(*child, body, fn);
}

// Weight for automaticCenterOfMass: the volume of the shape's box, not of the shape, so a sphere
// of radius 1 counts 8 rather than about 4.19. The floor keeps a flat shape's weight above zero,
// and with it the later division valid.
float boundsVolume(btCollisionShape* shape)
{
    btVector3 low, high;
    shape->getAabb(btTransform::getIdentity(), low, high);
    const btVector3 size = high - low;
    return std::max(1e-6f, size.x() * size.y() * size.z());
}
} // namespace

RigidBody::RigidBody() = default;

RigidBody::~RigidBody()
{
    // Bullet's world holds a plain pointer to the body, so it must leave before it is freed. After
    // onDisable or worldGone m_world is null and nothing is removed twice.
    if (m_world && m_body)
        PhysicsWorldAccess::dynamics(*m_world).removeRigidBody(m_body.get());
}

RigidBody* RigidBody::nearestAbove(SceneObject& object)
{
    for (SceneObject* o = &object; o; o = o->parent())
        if (RigidBody* body = o->getComponent<RigidBody>(); body && body->isActiveAndEnabled())
            return body;
    return nullptr;
}

void RigidBody::describe(TypeBuilder<RigidBody>& t)
{
    t.field("mass", &RigidBody::mass)
        .field("drag", &RigidBody::drag)
        .field("angularDrag", &RigidBody::angularDrag)
        .field("useGravity", &RigidBody::useGravity)
        .field("isKinematic", &RigidBody::isKinematic)
        .check(
            [](RigidBody& b, LoadContext& ctx)
            {
                // Written as a negation so that NaN fails too; `mass <= 0` would let it through.
                if (!(b.mass > 0.0f))
                    ctx.fail("mass must be above 0, got " + std::to_string(b.mass));
                if (b.drag < 0.0f || b.angularDrag < 0.0f)
                    ctx.fail("drag and angularDrag must not be negative");
            });
}

glm::vec3 RigidBody::velocity() const
{
    return m_body ? toGlm(m_body->getLinearVelocity()) : glm::vec3(0.0f);
}

void RigidBody::setVelocity(const glm::vec3& v)
{
    // A kinematic body gets its velocity from its transform's movement, so a set value is ignored.
    // A dynamic one is woken first, because Bullet does not move a sleeping body.
    if (m_body && !isKinematic)
    {
        m_body->activate(true);
        m_body->setLinearVelocity(toBullet(v));
    }
}

glm::vec3 RigidBody::angularVelocity() const
{
    return m_body ? toGlm(m_body->getAngularVelocity()) : glm::vec3(0.0f);
}

void RigidBody::setAngularVelocity(const glm::vec3& w)
{
    if (m_body && !isKinematic)
    {
        m_body->activate(true);
        m_body->setAngularVelocity(toBullet(w));
    }
}

glm::vec3 RigidBody::pointVelocity(const glm::vec3& worldPoint) const
{
    if (!m_body)
        return glm::vec3(0.0f);
    // Linear velocity plus spin times the arm from the centre of mass, not from the transform's
    // origin. A body at rest but turning at (0, 2, 0) gives (0, 0, -2) at a point 1 m along x.
    return toGlm(m_body->getVelocityInLocalPoint(toBullet(worldPoint) - m_body->getCenterOfMassPosition()));
}

void RigidBody::setCenterOfMass(const glm::vec3& local)
{
    m_centerOfMass = local;
    // From here rebuildShape keeps this centre instead of computing one. The child shapes are
    // placed relative to it, so a live body is rebuilt at once; without one, onEnable does it.
    m_customCenterOfMass = true;
    m_shapeDirty = true;
    if (m_body)
        rebuildShape();
}

glm::vec3 RigidBody::worldCenterOfMass() const
{
    if (m_body)
        return toGlm(m_body->getCenterOfMassPosition());
    return object().transform().position() + object().transform().rotation() * m_centerOfMass;
}

void RigidBody::addForce(const glm::vec3& force, ForceMode mode)
{
    if (!m_body || isKinematic)
        return;
    m_body->activate(true);
    // Force and Acceleration add to the total that Bullet integrates over the step; the other two
    // change the velocity at once. With mass 2 and a value of 10: Force gives 5 m/s², Acceleration
    // 10 m/s², Impulse 5 m/s and VelocityChange 10 m/s.
    switch (mode)
    {
        case ForceMode::Force:
            m_body->applyCentralForce(toBullet(force));
            break;
        case ForceMode::Acceleration:
            m_body->applyCentralForce(toBullet(force * mass));
            break;
        case ForceMode::Impulse:
            m_body->applyCentralImpulse(toBullet(force));
            break;
        case ForceMode::VelocityChange:
            m_body->setLinearVelocity(m_body->getLinearVelocity() + toBullet(force));
            break;
    }
}

void RigidBody::addForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint)
{
    if (!m_body || isKinematic)
        return;
    m_body->activate(true);
    // Bullet wants the arm from the centre of mass; a point off the centre also adds torque.
    m_body->applyForce(toBullet(force), toBullet(worldPoint) - m_body->getCenterOfMassPosition());
}

glm::mat3 RigidBody::inverseInertiaWorld() const
{
    return m_body ? toGlm(m_body->getInvInertiaTensorWorld()) : glm::mat3(0.0f);
}

glm::vec3 RigidBody::pendingForce() const
{
    // Holds what Force, Acceleration and addForceAtPosition have added; impulses and velocity
    // changes go straight into the velocity and do not show here.
    return m_body ? toGlm(m_body->getTotalForce()) : glm::vec3(0.0f);
}

glm::vec3 RigidBody::pendingTorque() const
{
    return m_body ? toGlm(m_body->getTotalTorque()) : glm::vec3(0.0f);
}

void RigidBody::onEnable()
{
    m_world = &scene().extension<PhysicsWorld>();
    m_record = PhysicsWorldAccess::makeRecord(*m_world);
    m_record->body = this;
    m_shape = std::make_unique<btCompoundShape>();
    // Mass 0 is Bullet's mark for a body that forces cannot move. No motion state is given: poses
    // pass through placeBody and the two sync methods instead.
    btRigidBody::btRigidBodyConstructionInfo info(isKinematic ? 0.0f : mass, nullptr, m_shape.get());
    m_body = std::make_unique<btRigidBody>(info);
    m_body->setUserPointer(m_record.get());
    updateSleeping();
    m_body->setDamping(std::clamp(drag, 0.0f, 1.0f), std::clamp(angularDrag, 0.0f, 1.0f));
    if (isKinematic)
        m_body->setCollisionFlags(m_body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    // Must be set before the body enters the world, since Bullet hands world gravity to bodies
    // without this flag as they are added.
    if (!useGravity)
        m_body->setFlags(m_body->getFlags() | BT_DISABLE_WORLD_GRAVITY);

    // Colliders and wheels below that woke before this body join it now.
    forEachUnder<Collider>(object(), *this, [](Collider& c) { c.rehome(); });
    // A wheel belongs to one body at a time, so a body further up that took it earlier gives it up
    // first.
    forEachUnder<WheelCollider>(object(), *this,
                                [this](WheelCollider& w)
                                {
                                    if (RigidBody* old = w.attachedRigidbody(); old && old != this)
                                        old->detachWheel(w);
                                    if (w.attachedRigidbody() != this)
                                        attachWheel(w);
                                });
    // One rebuild covers all the colliders just attached, and the body enters the world with its
    // mass, shape and pose complete.
    rebuildShape();
    PhysicsWorldAccess::addBody(*m_world, *this);
    if (!useGravity)
        m_body->setGravity(btVector3(0, 0, 0));
}

void RigidBody::onDisable()
{
    if (!m_world)
        return;
    PhysicsWorldAccess::removeBody(*m_world, *this);
    m_world = nullptr;
    // True when only this component was switched off, false when the whole object is inactive or
    // being destroyed.
    const bool aloneDisabled = object().activeInHierarchy() && !object().destroyRequested();
    m_colliders.clear();
    // Parts and triggers of this body: when only the body went away they stay in the world as static
    // colliders; otherwise they are on their way out with it.
    forEachUnder<Collider>(object(), *this,
                           [&](Collider& c)
                           {
                               if (c.m_body != this)
                                   return;
                               if (aloneDisabled)
                               {
                                   if (!c.standaloneObject())
                                       c.m_body = nullptr;
                                   c.rehome();
                               }
                               else
                               {
                                   c.m_body = nullptr;
                               }
                           });
    // The links are cleared directly, because detachWheel would erase from the list being walked.
    for (WheelCollider* w : m_wheels)
        WheelColliderAccess::setAttachedBody(*w, nullptr);
    m_wheels.clear();
    // The body points to both the shape and the record, so it is freed before them.
    m_body.reset();
    m_shape.reset();
    m_record.reset();
}

// For a world that ends before this body: with m_world null, a later onDisable returns early and
// the destructor does not reach for the world.
void RigidBody::worldGone()
{
    if (m_world && m_body)
        PhysicsWorldAccess::dynamics(*m_world).removeRigidBody(m_body.get());
    m_world = nullptr;
}

void RigidBody::attachCollider(Collider& collider)
{
    // A collider attached twice is listed once. The order counts: the first in the list gives the
    // body its friction and bounciness. The rebuild waits for the next syncFromTransform, so
    // several attachments cost only one.
    if (std::find(m_colliders.begin(), m_colliders.end(), &collider) == m_colliders.end())
        m_colliders.push_back(&collider);
    m_shapeDirty = true;
}

void RigidBody::detachCollider(Collider& collider)
{
    std::erase(m_colliders, &collider);
    // At once: the leaving collider's shape may be freed before the next step.
    if (m_body)
        rebuildShape();
    else
        m_shapeDirty = true;
}

void RigidBody::attachWheel(WheelCollider& wheel)
{
    if (std::find(m_wheels.begin(), m_wheels.end(), &wheel) == m_wheels.end())
        m_wheels.push_back(&wheel);
    WheelColliderAccess::setAttachedBody(wheel, this);
    updateSleeping();
}

void RigidBody::detachWheel(WheelCollider& wheel)
{
    std::erase(m_wheels, &wheel);
    // The wheel may already point to another body; that link is left alone.
    if (wheel.attachedRigidbody() == this)
        WheelColliderAccess::setAttachedBody(wheel, nullptr);
    updateSleeping();
}

// Uses forceActivationState because Bullet's setActivationState cannot leave DISABLE_DEACTIVATION.
// The second branch acts only on that state, so a body already asleep is not woken.
void RigidBody::updateSleeping()
{
    if (!m_body)
        return;
    // Our wheels push the body from outside the solver, and a kinematic body follows its transform: neither
    // may sleep. Any other body sleeps once at rest, so props lying about cost nothing, and wakes when
    // touched, pushed or moved.
    if (isKinematic || !m_wheels.empty())
        m_body->forceActivationState(DISABLE_DEACTIVATION);
    else if (m_body->getActivationState() == DISABLE_DEACTIVATION)
        m_body->forceActivationState(ACTIVE_TAG);
}

// Mean of the collider centres weighted by box volume, in the body's axes and in world units, as
// scale is not divided out. Volumes 3 at x = 0 and 1 at x = 4 give x = 1. Without shapes it is the
// origin.
glm::vec3 RigidBody::automaticCenterOfMass() const
{
    const Transform& t = object().transform();
    const glm::quat inverse = glm::inverse(t.rotation());
    glm::vec3 sum(0.0f);
    float weight = 0.0f;
    for (Collider* c : m_colliders)
    {
        btCollisionShape* shape = c->shape();
        if (!shape)
            continue;
        const float v = boundsVolume(shape);
        sum += v * (inverse * (c->worldCenter() - t.position()));
        weight += v;
    }
    return weight > 0.0f ? sum / weight : glm::vec3(0.0f);
}

void RigidBody::rebuildShape()
{
    m_shapeDirty = false;
    if (!m_body)
        return;
    // A sleeping body would otherwise stay where it is even if the new shape has lost its support.
    m_body->activate(true);
    // The centre comes first: the child offsets below are measured from it.
    if (!m_customCenterOfMass)
        m_centerOfMass = automaticCenterOfMass();
    while (m_shape->getNumChildShapes() > 0)
        m_shape->removeChildShapeByIndex(m_shape->getNumChildShapes() - 1);
    const Transform& t = object().transform();
    const glm::quat inverse = glm::inverse(t.rotation());
    for (Collider* c : m_colliders)
    {
        btCollisionShape* shape = c->shape();
        if (!shape)
            continue;
        // A collider 1 m above the origin with the centre at 0.25 m becomes a child at 0.75 m.
        const glm::vec3 offset = inverse * (c->worldCenter() - t.position()) - m_centerOfMass;
        const glm::quat rotation = inverse * c->worldRotation();
        m_shape->addChildShape(toBullet(offset, rotation), shape);
    }
    // Adding a child only grows the compound's box; this shrinks it after a collider has left.
    m_shape->recalculateLocalAabb();
    // Bullet keeps one friction and one restitution per body, so the first collider speaks for
    // all. With none left, the last values stay.
    if (!m_colliders.empty())
    {
        m_body->setFriction(m_colliders.front()->friction);
        m_body->setRestitution(m_colliders.front()->bounciness);
    }
    applyMassProperties();
    // Comes last, so that the transform's origin stays put when the centre of mass has shifted.
    placeBody(t.position(), t.rotation());
}

void RigidBody::applyMassProperties()
{
    if (isKinematic)
        return;
    // Stands in when there are no shapes: the inertia of a solid cube with 1 m sides, so mass 12
    // gives 2 on each axis. Bullet reads zero inertia as a body that cannot turn.
    btVector3 inertia(mass / 6.0f, mass / 6.0f, mass / 6.0f);
    if (m_shape->getNumChildShapes() > 0)
        m_shape->calculateLocalInertia(mass, inertia);
    m_body->setMassProps(mass, inertia);
    m_body->updateInertiaTensor();
}

void RigidBody::placeBody(const glm::vec3& position, const glm::quat& rotation)
{
    const btTransform pose = toBullet(position + rotation * m_centerOfMass, rotation);
    m_body->activate(true);
    m_body->setWorldTransform(pose);
    // Setting both poses makes the move a jump: Bullet derives a kinematic body's velocity from
    // the difference between them.
    m_body->setInterpolationWorldTransform(pose);
    m_body->updateInertiaTensor();
    m_writtenPosition = position;
    m_writtenRotation = rotation;
    // Before the body is added to the world it has no broadphase entry to update.
    if (m_world && m_body->getBroadphaseHandle())
        PhysicsWorldAccess::dynamics(*m_world).updateSingleAabb(m_body.get());
}

void RigidBody::syncFromTransform()
{
    if (!m_body)
        return;
    if (m_shapeDirty)
        rebuildShape();
    // Taken before the step, as contacts change the velocity during it.
    m_velocityBeforeStep = velocity();
    const Transform& t = object().transform();
    const glm::vec3 p = t.position();
    const glm::quat q = t.rotation();
    if (isKinematic)
    {
        // Bullet derives the kinematic velocity from the last pose and this one.
        m_body->setWorldTransform(toBullet(p + q * m_centerOfMass, q));
        m_writtenPosition = p;
        m_writtenRotation = q;
        return;
    }
    constexpr float kMoved = 1e-5f;
    // Moves up to 0.01 mm per axis and turns below roughly 0.05 degrees count as rounding, not as
    // an outside move. The absolute value is needed because q and -q are the same rotation.
    if (glm::any(glm::greaterThan(glm::abs(p - m_writtenPosition), glm::vec3(kMoved))) ||
        std::abs(glm::dot(q, m_writtenRotation)) < 1.0f - 1e-7f)
        placeBody(p, q);
}

void RigidBody::syncToTransform()
{
    // A sleeping body did not move in the step: its transform already holds its pose.
    if (!m_body || isKinematic || !m_body->isActive())
        return;
    const btTransform& pose = m_body->getWorldTransform();
    const glm::quat q = glm::normalize(toGlm(pose.getRotation()));
    // Reverses the shift in placeBody: an unrotated body with its centre at height 2 and
    // m_centerOfMass at 0.5 has its origin at 1.5.
    const glm::vec3 p = toGlm(pose.getOrigin()) - q * m_centerOfMass;
    Transform& t = object().transform();
    t.setPosition(p);
    t.setRotation(q);
    // Read back rather than copied from p and q, so rounding inside the transform is not taken for
    // an outside move at the next step.
    m_writtenPosition = t.position();
    m_writtenRotation = t.rotation();
}

} // namespace gh
