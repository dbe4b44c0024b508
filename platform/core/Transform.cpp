#include "platform/core/Transform.h"

#include "platform/core/Assert.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TransformListener.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace gh
{

namespace
{
float wrapDegrees(float d)
{
    float w = std::fmod(d, 360.0f);
    if (w < 0.0f)
        w += 360.0f;
    if (w >= 360.0f)
        w -= 360.0f;
    return w;
}
} // namespace

glm::quat Transform::fromEuler(const glm::vec3& degrees)
{
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

glm::vec3 Transform::toEuler(const glm::quat& rotation)
{
    // R = Ry * Rx * Rz; element (row i, column j) is m[j][i] in glm's column-major storage.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    const float r12 = m[2][1];
    float x, y, z;
    if (std::abs(r12) < 0.99999f)
    {
        x = std::asin(-r12);
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    }
    else
    {
        // Looking straight up or down: the y and z turns are the same axis; give it all to y.
        x = r12 < 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {wrapDegrees(glm::degrees(x)), wrapDegrees(glm::degrees(y)), wrapDegrees(glm::degrees(z))};
}

const Transform* Transform::parent() const
{
    const SceneObject* p = m_owner.parent();
    return p ? &p->transform() : nullptr;
}

glm::vec3 Transform::localEulerAngles() const
{
    return toEuler(m_localRotation);
}

void Transform::setLocalEulerAngles(const glm::vec3& degrees)
{
    m_localRotation = fromEuler(degrees);
    markMoved();
}

void Transform::markMoved()
{
    if (m_stale)
        return;
    m_stale = true;
    ++m_version;
    for (TransformListener* listener : m_listeners)
        listener->transformMoved();
    for (SceneObject* child : m_owner.children())
        child->transform().markMoved();
}

void Transform::updateWorld() const
{
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), m_localPosition) * glm::mat4_cast(m_localRotation) *
                            glm::scale(glm::mat4(1.0f), m_localScale);
    const Transform* p = parent();
    m_world = p ? p->localToWorldMatrix() * local : local;
    m_worldRotation = p ? p->rotation() * m_localRotation : m_localRotation;
    m_stale = false;
}

std::uint64_t Transform::version() const
{
    if (m_stale)
        updateWorld();
    return m_version;
}

void Transform::addListener(TransformListener& listener)
{
    GH_ASSERT(std::find(m_listeners.begin(), m_listeners.end(), &listener) == m_listeners.end(),
              "a transform listener was added twice to the same transform");
    m_listeners.push_back(&listener);
}

void Transform::removeListener(TransformListener& listener)
{
    std::erase(m_listeners, &listener);
}

const glm::mat4& Transform::localToWorldMatrix() const
{
    if (m_stale)
        updateWorld();
    return m_world;
}

glm::vec3 Transform::position() const
{
    const Transform* p = parent();
    return p ? p->transformPoint(m_localPosition) : m_localPosition;
}

void Transform::setPosition(const glm::vec3& world)
{
    const Transform* p = parent();
    m_localPosition = p ? p->inverseTransformPoint(world) : world;
    markMoved();
}

glm::quat Transform::rotation() const
{
    if (m_stale)
        updateWorld();
    return m_worldRotation;
}

void Transform::setRotation(const glm::quat& world)
{
    const Transform* p = parent();
    m_localRotation = glm::normalize(p ? glm::inverse(p->rotation()) * world : world);
    markMoved();
}

glm::vec3 Transform::eulerAngles() const
{
    return toEuler(rotation());
}

void Transform::setEulerAngles(const glm::vec3& degrees)
{
    setRotation(fromEuler(degrees));
}

glm::vec3 Transform::lossyScale() const
{
    const Transform* p = parent();
    return p ? p->lossyScale() * m_localScale : m_localScale;
}

void Transform::translate(const glm::vec3& offset, Space space)
{
    if (space == Space::Self)
        setPosition(position() + rotation() * offset);
    else
        setPosition(position() + offset);
}

void Transform::rotate(const glm::vec3& eulerDegrees, Space space)
{
    const glm::quat q = fromEuler(eulerDegrees);
    if (space == Space::Self)
        setLocalRotation(m_localRotation * q);
    else
        setRotation(q * rotation());
}

void Transform::rotate(const glm::vec3& axis, float degrees, Space space)
{
    if (glm::length(axis) < 1e-8f)
        return;
    const glm::quat q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    if (space == Space::Self)
        setLocalRotation(m_localRotation * q);
    else
        setRotation(q * rotation());
}

void Transform::lookAt(const glm::vec3& worldPoint, const glm::vec3& up)
{
    glm::vec3 dir = worldPoint - position();
    if (glm::length(dir) < 1e-6f)
        return;
    dir = glm::normalize(dir);
    glm::vec3 upHint = up;
    if (std::abs(glm::dot(dir, glm::normalize(up))) > 0.9999f)
        upHint = std::abs(dir.z) < 0.9f ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0);
    // Columns: right, up, forward, with forward along +z (x = up × forward).
    const glm::vec3 right = glm::normalize(glm::cross(upHint, dir));
    const glm::vec3 trueUp = glm::cross(dir, right);
    setRotation(glm::quat_cast(glm::mat3(right, trueUp, dir)));
}

glm::vec3 Transform::transformPoint(const glm::vec3& local) const
{
    return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::inverseTransformPoint(const glm::vec3& world) const
{
    return glm::vec3(glm::inverse(localToWorldMatrix()) * glm::vec4(world, 1.0f));
}

glm::vec3 Transform::inverseTransformDirection(const glm::vec3& world) const
{
    return glm::inverse(rotation()) * world;
}

} // namespace gh
