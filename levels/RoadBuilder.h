#pragma once

#include "platform/core/Component.h"
#include "platform/reflect/TypeBuilder.h"

#include <glm/glm.hpp>
#include <memory>
#include <vector>

namespace gh
{
class Material;
class Scene;
} // namespace gh

class RoadBuilder;

/// A place where roads meet: a road's end lies on another road, or two roads cross. The roads' ribbons
/// stop inside one round patch that covers all the ground where they would overlap; the first road of
/// `roads` draws the patch, the terrain is level under it.
struct RoadJunction
{
    glm::vec2 centre{0.0f};                ///< world x, z, metres
    float radius = 0.0f;                   ///< metres
    std::vector<const RoadBuilder*> roads; ///< valid within the call that found them, scene order
};

/// A road (or a race track) along a smooth line through control points: an asphalt ribbon drawn just
/// above the ground, optionally with crash barriers on both sides that trucks collide with. On a
/// TerrainGenerator's land the road follows the ground, which the generator levels beneath it. Where roads
/// meet, their ribbons give way to one junction patch (a child object "Junction") drawn without markings.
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
    std::shared_ptr<gh::Material> junctionMaterial; ///< the patches this road draws; none: `material`

    /// Metres a junction patch lies above the ribbons that end under its rim, so the two never fight.
    static constexpr float kJunctionRaise = 0.04f;

    /// The smoothed centre line in world metres, a point about every `step` metres (heights as authored).
    [[nodiscard]] std::vector<glm::vec3> sampledLine(float step) const;
    /// The centre line as laid (on the ground where it follows the terrain), world metres. It runs on
    /// through junctions, where the patch covers it.
    [[nodiscard]] const std::vector<glm::vec3>& laidLine() const { return m_laid; }
    /// Distance in the ground plane from a world point to the road's centre line, metres.
    [[nodiscard]] float distanceTo(const glm::vec3& world) const;
    /// The junctions of every road of `scene` (from their authored lines, so before any road has woken).
    [[nodiscard]] static std::vector<RoadJunction> junctionsIn(const gh::Scene& scene);

private:
    /// A barrier beside each run of the ribbon (`loop`: the one run is a whole circuit).
    void buildBarrier(const std::vector<std::vector<glm::vec3>>& runs, bool loop, float side, const char* name);
    void buildJunction(const RoadJunction& junction);

    std::vector<glm::vec3> m_laid;
};
