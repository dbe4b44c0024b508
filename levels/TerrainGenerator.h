#pragma once

#include "platform/core/Component.h"
#include "platform/core/HeightField.h"
#include "platform/core/Preparable.h"
#include "platform/reflect/TypeBuilderFwd.h"
#include "platform/render/PreparedDraws.h"

#include <glm/glm.hpp>
#include <memory>
#include <vector>

namespace gh
{
class Material;
class Mesh;
} // namespace gh

/// Makes a landscape from a few parameters: rolling hills from seeded noise, mountains, lakes, flat
/// plateaus for towns and yards, and a level bed under every road of the scene (RoadBuilder) and under
/// every junction where roads meet. A lake is a round basin below `waterLevel` whose banks stand above it
/// out to 1.5 radii, so a square water plane as wide as the lake shows only over the basin; roads near a
/// lake keep `roadFreeboard` above its water.
/// The grid is shared with the object's TerrainCollider and drawn by its MeshRenderer; sample (0, 0)
/// sits at the object's position, so a terrain centred on the world origin is placed at (−size/2, 0, −size/2).
class TerrainGenerator : public gh::Component, public gh::Preparable, public gh::PreparedDraws
{
public:
    static void describe(gh::TypeBuilder<TerrainGenerator>& t);
    void awake() override;
    /// Builds the grid and its mesh on the loader thread.
    void prepare() override;
    /// The prepared grid's mesh, as the object's MeshRenderer will draw it.
    void addPreparedDraws(std::vector<gh::MeshDraw>& out) const override;

    glm::vec2 size{1200.0f, 1200.0f}; ///< metres along x and z
    float cellSize = 8.0f;            ///< metres between samples
    int seed = 1;
    float hillHeight = 18.0f; ///< amplitude of the rolling hills, metres
    float hillScale = 260.0f; ///< wavelength of the largest hills, metres
    float baseHeight = 0.0f;  ///< metres
    /// Gaussian mountains: (x, z, radius, height) in world metres.
    std::vector<glm::vec4> mountains;
    /// Round lake beds: (x, z, radius, depth below the water level `waterLevel`).
    std::vector<glm::vec4> lakes;
    float waterLevel = -1.5f;   ///< metres; lake beds are carved below it
    float shoreHeight = 1.0f;   ///< metres the lakes' banks stand at least above the water
    float roadFreeboard = 1.0f; ///< metres a road within a lake's banks keeps above the water
    /// Flat round areas: (x, z, radius, height).
    std::vector<glm::vec4> plateaus;
    float roadShoulder = 14.0f; ///< metres over which the land blends back from a road's level bed
    float uvTile = 12.0f;       ///< metres per repeat of the ground texture

    /// The grid (built on first use, so roads can ask for heights in any order).
    [[nodiscard]] const gh::HeightField& heightField();
    /// Height of the ground at a world point (x, z).
    [[nodiscard]] float heightAt(float worldX, float worldZ);

private:
    void build();
    [[nodiscard]] float naturalHeight(float x, float z) const;
    /// The lowest a road may lie at a world point (x, z): above the water near a lake, else unbounded.
    [[nodiscard]] float roadFloor(float x, float z) const;
    void flattenRoads();

    std::shared_ptr<gh::HeightField> m_field;
    std::shared_ptr<gh::Mesh> m_preparedMesh; ///< the grid's mesh made by prepare(), until awake takes it
    glm::vec3 m_origin{0.0f};
};
