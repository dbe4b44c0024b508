#pragma once

#ifndef GEARHAUL_ENGINE_INTERNAL
#error "an engine-internal header: only platform/, the tests, benchmarks and fuzz targets include it"
#endif

// Conversions between glm and Bullet at the physics boundary (engine-internal; includes Bullet).
#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace gh
{

inline btVector3 toBullet(const glm::vec3& v)
{
    return {v.x, v.y, v.z};
}

inline glm::vec3 toGlm(const btVector3& v)
{
    return {v.x(), v.y(), v.z()};
}

inline btQuaternion toBullet(const glm::quat& q)
{
    return {q.x, q.y, q.z, q.w};
}

inline glm::quat toGlm(const btQuaternion& q)
{
    return {q.w(), q.x(), q.y(), q.z()};
}

inline btTransform toBullet(const glm::vec3& position, const glm::quat& rotation)
{
    return btTransform(toBullet(rotation), toBullet(position));
}

inline glm::mat3 toGlm(const btMatrix3x3& m)
{
    // glm is column-major: column j holds Bullet's column j.
    glm::mat3 out;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            out[c][r] = m[r][c];
    return out;
}

} // namespace gh
