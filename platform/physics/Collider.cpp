/*
 * Ties a collider's life to the physics world. Enabling runs join(), which either hands the shape
 * to the nearest body above or makes a collision object of its own; disabling runs leave(), which
 * undoes whichever was done. For an own object, a transform change only queues the collider, and
 * the world calls syncStandalone() at the start of its next step to move it. The object, the
 * record and m_world are set and cleared together, so a null m_object marks a collider without an
 * object of its own.
 */
#include "platform/physics/Collider.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsRecord.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/internal/BulletMath.h"
#include "platform/physics/internal/PhysicsWorldAccess.h"
#include "platform/physics/internal/RigidBodyAccess.h"
#include "platform/reflect/FieldTraits.h"
#include "platform/reflect/TypeBuilder.h"

#include <btBulletDynamicsCommon.h>

namespace gh
{

Collider::Collider() = default;
Collider::~Collider() = default;

void Collider::describe(TypeBuilder<Collider>& t)
{
    t.field("isTrigger", &Collider::isTrigger)
        .fieldAt<FieldTraits<glm::vec3>>(
            "center", [](Collider& c) -> glm::vec3& { return c.m_center; },
            [](Collider& c, const Json&, LoadContext&) { c.transformMoved(); })
        .field("friction", &Collider::friction)
        .field("bounciness", &Collider::bounciness)
        .field("surface", &Collider::surface);
}

const TypeInfo& Collider::sharedFields()
{
    // Built once from describe(), so a field added there reaches the concrete classes that inherit
    // this table.
    static const TypeInfo info = []
    {
        TypeInfo built;
        TypeBuilder<Collider> builder(built);
        describe(builder);
        return built;
    }();
    return info;
}

// Makes the shape on first use, at the scale the object has then, and keeps it; a later change of
// scale shows only after refreshShape().
btCollisionShape* Collider::shape()
{
    if (!m_shape)
    {
        m_shape = makeShape(transform().lossyScale());
        if (m_shape)
            m_shape->setUserPointer(this);
    }
    return m_shape.get();
}

void Collider::refreshShape()
{
    // Leave first: the Bullet object or the body may still point at the old shape.
    leave();
    m_shape.reset();
    if (isActiveAndEnabled())
        join();
}

void Collider::setCenter(const glm::vec3& center)
{
    m_center = center;
    transformMoved();
}

glm::vec3 Collider::worldCenter() const
{
    return object().transform().transformPoint(m_center + shapeOffset());
}

glm::quat Collider::worldRotation() const
{
    return object().transform().rotation();
}

void Collider::onEnable()
{
    join();
}

void Collider::onDisable()
{
    leave();
}

void Collider::rehome()
{
    leave();
    if (isActiveAndEnabled())
        join();
}

void Collider::join()
{
    // makeShape may return nullptr, as for a mesh without triangles; the collider then stays out
    // of the world, and the next join() tries again.
    if (!shape())
        return;
    RigidBody* body = RigidBody::nearestAbove(object());
    // Static-only shapes under a body fall through as well and get their own object, with m_body
    // left null.
    if (body && !isTrigger && !staticOnly())
    {
        m_body = body;
        RigidBodyAccess::attachCollider(*body, *this);
        return;
    }
    // Its own collision object: a static collider, or a trigger (which moves with its body, if any).
    m_body = isTrigger ? body : nullptr;
    m_world = &scene().extension<PhysicsWorld>();
    m_record = PhysicsWorldAccess::makeRecord(*m_world);
    m_record->collider = this;
    m_record->trigger = isTrigger;
    m_object = std::make_unique<btCollisionObject>();
    m_object->setCollisionShape(m_shape.get());
    m_object->setUserPointer(m_record.get());
    m_object->setFriction(friction);
    m_object->setRestitution(bounciness);
    int flags = m_object->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT;
    if (isTrigger)
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    m_object->setCollisionFlags(flags);
    m_syncedPosition = worldCenter();
    m_syncedRotation = worldRotation();
    m_object->setWorldTransform(toBullet(m_syncedPosition, m_syncedRotation));
    // setAwake() does nothing when the state is unchanged, so starting from true makes it put a
    // static collider to sleep; a trigger with a body stays awake.
    m_awake = true;
    setAwake(false);
    // Needs m_body already set: the world reads it to decide whether a trigger also meets static
    // colliders.
    PhysicsWorldAccess::addStandalone(*m_world, *this);
    // Reading the pose above left the transform fresh, so its next change is reported.
    transform().addListener(*this);
    m_listening = true;
}

void Collider::stopListening()
{
    if (m_listening)
        transform().removeListener(*this);
    m_listening = false;
    m_moveQueued = false;
}

void Collider::leave()
{
    stopListening();
    // Tested before m_body, because a trigger under a body has both set but was never attached to
    // the body's shape.
    if (m_world && m_object)
    {
        // Must run before the resets, as the world still reads the object and the record here.
        PhysicsWorldAccess::removeStandalone(*m_world, *this);
        m_object.reset();
        m_record.reset();
    }
    else if (m_body)
    {
        RigidBodyAccess::detachCollider(*m_body, *this);
    }
    m_world = nullptr;
    m_body = nullptr;
}

void Collider::worldGone()
{
    stopListening();
    // Taken out of Bullet directly, not through removeStandalone(), which would also send trigger
    // exits.
    if (m_world && m_object)
        PhysicsWorldAccess::dynamics(*m_world).removeCollisionObject(m_object.get());
    m_object.reset();
    m_record.reset();
    m_world = nullptr;
}

void Collider::transformMoved()
{
    // Parts of a body have no own object and are ignored here; the flag keeps a collider from
    // being listed twice however often it moves before a step.
    if (!m_object || m_moveQueued)
        return;
    m_moveQueued = true;
    PhysicsWorldAccess::colliderMoved(*m_world, *this);
}

bool Collider::syncStandalone(PhysicsWorld& world)
{
    m_moveQueued = false;
    if (!m_object)
        return false;
    const glm::vec3 p = worldCenter();
    const glm::quat q = worldRotation();
    if (p == m_syncedPosition && q == m_syncedRotation)
    {
        // The world leaves a queued collider out when it puts last step's movers to sleep, so one
        // that ended up in the same pose is put to sleep here.
        setAwake(false);
        return false;
    }
    m_syncedPosition = p;
    m_syncedRotation = q;
    m_object->setWorldTransform(toBullet(p, q));
    PhysicsWorldAccess::dynamics(world).updateSingleAabb(m_object.get());
    setAwake(true);
    return true;
}

void Collider::setAwake(bool moved)
{
    const bool awake = moved || m_body != nullptr;
    if (awake == m_awake)
        return;
    m_awake = awake;
    m_object->forceActivationState(awake ? ACTIVE_TAG : ISLAND_SLEEPING);
}

} // namespace gh
