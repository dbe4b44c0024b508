#pragma once

#ifndef GEARHAUL_ENGINE_INTERNAL
#error "an engine-internal header: only platform/ and the tests include it"
#endif

#include <array>
#include <glm/glm.hpp>

namespace gh
{

/// The six planes of a view-projection's clip volume, for leaving out what lies wholly outside it.
class Frustum
{
public:
    explicit Frustum(const glm::mat4& viewProj);

    /// Moves the far plane in to `depth` metres ahead of `eye` (the view's eye), where that is nearer.
    void limitDepth(const glm::vec3& eye, float depth);

    /// Whether a box (corners in local metres), placed by `model`, may show: false only when it lies wholly
    /// outside one plane.
    [[nodiscard]] bool mayShow(const glm::vec3& boundsMin, const glm::vec3& boundsMax, const glm::mat4& model) const;

private:
    std::array<glm::vec4, 6> m_planes; ///< xyz towards the inside, w the offset (not normalised)
};

} // namespace gh
