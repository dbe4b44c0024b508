#include "platform/render/internal/Frustum.h"

namespace gh
{

Frustum::Frustum(const glm::mat4& viewProj)
{
    // Gribb and Hartmann: each plane is the last row of the matrix plus or minus one of the others.
    const glm::mat4 m = glm::transpose(viewProj);
    m_planes = {m[3] + m[0], m[3] - m[0], m[3] + m[1], m[3] - m[1], m[3] + m[2], m[3] - m[2]};
}

void Frustum::limitDepth(const glm::vec3& eye, float depth)
{
    // The far plane's normal points back towards the eye; scaled to unit length, the plane's value at a
    // point is its distance in front of the plane.
    glm::vec4& far = m_planes[5];
    const float length = glm::length(glm::vec3(far));
    if (length <= 0.0f)
        return;
    const glm::vec3 towardsEye = glm::vec3(far) / length;
    if (glm::dot(towardsEye, eye) + far.w / length <= depth)
        return;
    far = glm::vec4(towardsEye, depth - glm::dot(towardsEye, eye));
}

bool Frustum::mayShow(const glm::vec3& boundsMin, const glm::vec3& boundsMax, const glm::mat4& model) const
{
    // The box placed in the world and boxed again along the world axes: its centre and half sizes.
    const glm::vec3 centre(model * glm::vec4((boundsMin + boundsMax) * 0.5f, 1.0f));
    const glm::vec3 half = (boundsMax - boundsMin) * 0.5f;
    const glm::mat3 linear(model);
    const glm::vec3 reach = glm::abs(linear[0]) * half.x + glm::abs(linear[1]) * half.y + glm::abs(linear[2]) * half.z;
    for (const glm::vec4& p : m_planes)
    {
        const glm::vec3 n(p);
        if (glm::dot(n, centre) + p.w < -glm::dot(glm::abs(n), reach))
            return false;
    }
    return true;
}

} // namespace gh
