#pragma once

#include "platform/core/Component.h"
#include "platform/core/Preparable.h"
#include "platform/reflect/TypeBuilderFwd.h"
#include "platform/render/PreparedDraws.h"

#include <glm/glm.hpp>
#include <memory>
#include <vector>

namespace gh
{
struct HeightField;
class Material;
class Mesh;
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
class RoadBuilder : public gh::Component, public gh::Preparable, public gh::PreparedDraws
{
public:
    RoadBuilder();
    ~RoadBuilder() override;
    static void describe(gh::TypeBuilder<RoadBuilder>& t);
    void awake() override;
    /// Lays the line and makes the ribbon, barrier and patch meshes on the loader thread.
    void prepare() override;
    /// The prepared ribbon, barriers and patches, with the materials awake gives them.
    void addPreparedDraws(std::vector<gh::MeshDraw>& out) const override;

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
    /// The centre line as laid (on the ground where it follows the terrain), world metres; empty before the
    /// road wakes. It runs on through junctions, where the patch covers it. While the scene is dormant
    /// and being prepared, a road that wakes with it shows the line it will lay.
    [[nodiscard]] const std::vector<glm::vec3>& laidLine() const;
    /// Distance in the ground plane from a world point to the road's centre line, metres.
    [[nodiscard]] float distanceTo(const glm::vec3& world) const;
    /// The junctions of every road of `scene` (from their authored lines, so before any road has woken).
    [[nodiscard]] static std::vector<RoadJunction> junctionsIn(const gh::Scene& scene);

private:
    struct Laying;
    /// What the roads of a scene and its terrain are: a laying made from other inputs is not used.
    struct Layout
    {
        std::vector<glm::mat4> places;              ///< each road's local-to-world matrix, scene order
        std::vector<std::vector<glm::vec3>> points; ///< each road's control points
        const gh::HeightField* ground = nullptr;    ///< the terrain's grid, if the road follows one
        bool operator==(const Layout&) const = default;
    };
    [[nodiscard]] Layout layout() const;
    /// The line, meshes and patches of the road, made without touching anything but the scene's data.
    [[nodiscard]] std::unique_ptr<Laying> lay() const;
    /// A barrier beside each run of the ribbon (`loop`: the one run is a whole circuit).
    [[nodiscard]] std::shared_ptr<gh::Mesh> barrierMesh(const std::vector<std::vector<glm::vec3>>& runs, bool loop,
                                                        float side) const;
    void buildBarrier(const std::shared_ptr<gh::Mesh>& mesh, const char* name);
    void buildJunction(const glm::vec3& position, const std::shared_ptr<gh::Mesh>& mesh);

    std::vector<glm::vec3> m_laid;
    std::unique_ptr<Laying> m_prepared; ///< made by prepare(), until awake takes it
    Layout m_preparedFrom;
    bool m_preparedWakes = false; ///< the road wakes with its scene, so the prepared line shows meanwhile
};
