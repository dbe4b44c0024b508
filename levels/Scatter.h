#pragma once

#include "levels/MeshBatch.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Preparable.h"
#include "platform/reflect/TypeBuilderFwd.h"
#include "platform/render/PreparedDraws.h"

#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace gh
{
struct HeightField;
class Material;
class Mesh;
} // namespace gh

class RoadBuilder;

/// Scenery spread over an area when the object wakes: "trees", "rocks" or "buildings", placed on the
/// scene's terrain away from roads and water, or "roadside" things in rows along both edges of `road`.
/// Each kind is drawn as a few merged meshes (one draw per material) and may get a static collider per item,
/// so trucks cannot drive through it.
///
/// Items are drawn with `models`: `meshes` holds `parts` meshes per model (a glTF file's parts) and
/// `materials` the material of each; every item picks one model. Without meshes, items are simple shapes in
/// `colorA` and `colorB`.
///
/// With `contactShadows`, each item but a "roadside" one (thin posts and rails in a row, which a round patch
/// would dot) gets a soft dark patch on the ground under it, drawn without the shadow map at every quality:
/// the patches of a batch are one more merged mesh, drawn with "materials/blobshadow".
class Scatter : public gh::Component, public gh::Preparable, public gh::PreparedDraws
{
public:
    Scatter();
    ~Scatter() override;
    static void describe(gh::TypeBuilder<Scatter>& t);
    void awake() override;
    /// Places the items and merges their meshes on the loader thread.
    void prepare() override;
    /// The merged meshes of the prepared items.
    void addPreparedDraws(std::vector<gh::MeshDraw>& out) const override;
    /// Calls `fn` as MeshBatch::forEachGroup does for each merged mesh the prepared items will draw (children
    /// of this object, in order); false when nothing is prepared.
    template <typename Fn> bool forEachPreparedGroup(Fn&& fn) const
    {
        if (!m_prepared)
            return false;
        for (const MeshBatch& batch : m_prepared->batches)
            batch.forEachGroup(fn);
        return true;
    }

    std::string kind = "trees";                 ///< "trees", "rocks", "buildings" or "roadside"
    glm::vec4 area{0.0f, 0.0f, 100.0f, 100.0f}; ///< centre x, z and width, depth, world metres
    int count = 50;
    int seed = 7;
    float minSize = 0.8f; ///< scale range of the items
    float maxSize = 1.4f;
    float roadMargin = 4.0f; ///< metres kept clear beyond a road's edge (roadside: from the edge to the row)
    float spacing = 4.0f;    ///< least distance between items (roadside: between items of a row), metres
    /// Round places kept free of items, (x, z, radius) in world metres: coin lines, yards, sites.
    std::vector<glm::vec3> clearings;
    bool colliders = true;
    glm::vec4 colorA{0.16f, 0.42f, 0.18f, 1.0f}; ///< foliage, rock or wall colour
    glm::vec4 colorB{0.36f, 0.25f, 0.16f, 1.0f}; ///< trunk or roof colour
    std::vector<std::shared_ptr<gh::Mesh>> meshes;
    std::vector<std::shared_ptr<gh::Material>> materials; ///< one per mesh
    int parts = 1;                                        ///< meshes per model
    gh::Handle<RoadBuilder> road;                         ///< the road a "roadside" row follows
    /// The houses face the nearest road within this many metres (buildings only).
    float faceRoad = 30.0f;
    /// Items on ground about this high or higher (metres) take the last model (pines on the hills), those
    /// below the others; over a band of a few metres the two mix.
    float lastModelAbove = 1e6f;
    /// Side of the square tiles (world metres) drawn as separate batches, so that the renderer can leave out
    /// what is out of view; 0: the whole area is one batch.
    float tile = 0.0f;
    /// A soft dark patch on the ground under each item (not under "roadside" rows), as wide as the item's
    /// crown or footprint.
    bool contactShadows = true;

private:
    struct Item
    {
        glm::vec3 position;
        float size;
        float turn; ///< degrees about y
    };
    /// The items and their merged meshes, before any object is made.
    struct Spread
    {
        std::vector<Item> items;
        std::vector<MeshBatch> batches;
    };
    /// What the items were placed from: a spread made from other inputs is not used.
    struct Ground
    {
        glm::mat4 place{1.0f};                         ///< the object's local-to-world matrix
        std::vector<glm::mat4> roadPlaces;             ///< each road's local-to-world matrix, scene order
        std::vector<std::vector<glm::vec3>> roadLines; ///< each road's laid line as it reads now
        const gh::HeightField* terrain = nullptr;      ///< the terrain's grid, if the scene has one
        bool operator==(const Ground&) const = default;
    };
    [[nodiscard]] Ground ground() const;
    /// Places the items and merges their meshes; false when the contact shadows' material is missing and
    /// `quiet` (the loader thread leaves the warning to awake).
    [[nodiscard]] bool spreadItems(Spread& out, bool quiet) const;
    [[nodiscard]] std::vector<Item> spread(const std::vector<RoadBuilder*>& roads) const;
    [[nodiscard]] std::vector<Item> alongRoad() const;
    void addCollider(const Item& item, int model);
    [[nodiscard]] std::vector<MeshBatch> drawShapes(const std::vector<Item>& items,
                                                    const std::shared_ptr<gh::Material>& shadow) const;
    [[nodiscard]] std::vector<MeshBatch> drawModels(const std::vector<Item>& items,
                                                    const std::shared_ptr<gh::Material>& shadow) const;
    [[nodiscard]] int modelOf(size_t item, float ground) const;
    /// Corners of the box about a model's parts, in the model's axes (metres at size 1).
    [[nodiscard]] std::pair<glm::vec3, glm::vec3> boundsOf(int model) const;
    /// Height of the ground at a world point (x, z): the scene's terrain, or the object's height without one.
    [[nodiscard]] std::function<float(float x, float z)> groundHeight() const;
    /// The material of the contact shadows, or nullptr when the items get none; `missing` is set when they
    /// should have one and the asset cannot be had (`quiet`: without the warning).
    [[nodiscard]] std::shared_ptr<gh::Material> shadowMaterial(bool quiet, bool& missing) const;

    std::unique_ptr<Spread> m_prepared; ///< made by prepare(), until awake takes it
    Ground m_preparedFrom;
};
