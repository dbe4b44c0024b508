#pragma once

#include "platform/core/Component.h"
#include "platform/reflect/TypeBuilder.h"

#include <glm/glm.hpp>
#include <memory>
#include <vector>

namespace gh
{
class Material;
}

/// A road (or a race track) along a smooth line through control points: an asphalt ribbon drawn just
/// above the ground, optionally with crash barriers on both sides that trucks collide with. On a
/// TerrainGenerator's land the road follows the ground, which the generator flattens beneath it.
class RoadBuilder : public gh::Component
{
public:
    static void describe(gh::TypeBuilder<RoadBuilder>& t);
    void awake() override;

    std::vector<glm::vec3> points; ///< control points, the object's local metres
    float width = 8.0f;            ///< metres
    bool closed = false;           ///< a circuit: the last point joins the first
    bool followTerrain = true;     ///< lay the road on the scene's generated terrain
    float lift = 0.06f;            ///< metres above the ground
    float spacing = 3.0f;          ///< metres between the ribbon's cross-sections
    float barrierHeight = 0.0f;    ///< 0: no barriers; else their height, metres
    float barrierGap = 0.8f;       ///< metres from the road's edge to a barrier
    std::shared_ptr<gh::Material> material;
    std::shared_ptr<gh::Material> barrierMaterial;

    /// The smoothed centre line in world metres, a point about every `step` metres (heights as authored).
    [[nodiscard]] std::vector<glm::vec3> sampledLine(float step) const;
    /// The centre line as laid (on the ground where it follows the terrain), world metres.
    [[nodiscard]] const std::vector<glm::vec3>& laidLine() const { return m_laid; }
    /// Distance in the ground plane from a world point to the road's centre line, metres.
    [[nodiscard]] float distanceTo(const glm::vec3& world) const;

private:
    void buildBarrier(const std::vector<glm::vec3>& localLine, float side, const char* name);

    std::vector<glm::vec3> m_laid;
};
