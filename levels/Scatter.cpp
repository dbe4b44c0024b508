/*
 * Spreads trees, rocks, buildings or roadside items over an area and merges them into batches with
 * soft contact shadows. spreadItems() does the computing: it picks the places by seeded random
 * trial or along a road, then builds batches from the given meshes or from simple shapes.
 * prepare() runs it ahead of time and records ground(), and awake() uses that result if ground()
 * is unchanged, or else spreads again. awake() then builds the batches and, if asked, adds the
 * colliders. An item's index in the list decides its model, so drawing and colliders must go
 * through the same list in the same order.
 */
#include "levels/Scatter.h"

#include "levels/MeshBatch.h"
#include "levels/RoadBuilder.h"
#include "levels/TerrainGenerator.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/reflect/AssetRegistry.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <random>
#include <string_view>
#include <vector>

namespace
{
constexpr const char* kShadowMaterial = "materials/blobshadow";
// A contact shadow is draped over the ground in quads at most this wide (metres), so that a wide one follows
// the humps and hollows under it instead of sinking into them or floating over them.
constexpr float kDrapeStep = 2.0f;
// Bounds the work per patch. The cap is reached at 24 m across (24 / 2 = 12); a wider patch gets
// wider quads.
constexpr int kMaxDrapeCells = 12;

// Widest half-extents of the shape items (drawShapes), metres at size 1.
constexpr float kTreeCrown = 1.4f;
// Also the x scale of the unit sphere in drawShapes, so the rock and its shadow grow together.
constexpr float kRockFootprint = 1.3f;
// Half of the roof's width in drawShapes, (8.0 + 0.6) / 2; it has to follow if the house body
// changes.
constexpr float kHouseFootprint = 4.3f; // the roof, 8.6 m wide

// The contact shadow of a kind; kinds without a row get none ("roadside" posts and rails, which round
// patches would dot).
struct KindShadow
{
    std::string_view kind;
    float reach;     ///< radius in widest horizontal half-extents of the item
    float footprint; ///< that half-extent of the kind's shape item, metres at size 1
};
// The blob fades to nothing at its rim and is about half dark half-way out; a house's walls hide the
// middle of its patch, so it reaches further to stay dark along them.
constexpr KindShadow kKindShadows[] = {
    {"trees", 1.4f, kTreeCrown},
    {"rocks", 1.5f, kRockFootprint},
    {"buildings", 1.8f, kHouseFootprint},
};

// Points into the constant table, so the result stays valid for good. nullptr means the kind has
// no shadow, which shadowMaterial and ContactShadows::add both take as "draw none".
const KindShadow* shadowOf(std::string_view kind)
{
    for (const KindShadow& row : kKindShadows)
        if (row.kind == kind)
            return &row;
    return nullptr;
}

// Soft dark patches on the ground under the items, added to a batch: the patches of a batch merge into
// one mesh, so they cost one draw call per batch.
struct ContactShadows
{
    std::shared_ptr<gh::Material> material; ///< nullptr: no patches
    const KindShadow* shape = nullptr;      ///< nullptr: no patches
    gh::BlobShadow::GroundHeight groundAt;
    glm::mat4 toLocal{1.0f}; ///< from the world into the batch's frame

    // A patch under an item at the world point `at`, whose widest half-extent is `halfExtent` metres.
    void add(MeshBatch& batch, const glm::vec3& at, float halfExtent) const
    {
        if (!material || !shape)
            return;
        const float radius = halfExtent * shape->reach;
        // A tree of size 1 has a radius of 1.4 * 1.4 = 1.96 m, so its 3.92 m square is cut into 2
        // cells a side; a house of size 1 has 7.74 m and gets 8.
        const int cells = std::clamp(static_cast<int>(std::ceil(2.0f * radius / kDrapeStep)), 1, kMaxDrapeCells);
        // The whole patch is raised by the worst hump found under it, so it keeps the ground's
        // shape and no tested hump pokes through.
        const float lift = sinkUnder(at, radius, cells);
        const gh::BlobShadow::GroundHeight& ground = groundAt;
        gh::Mesh blob;
        gh::BlobShadow::appendGroundBlob(
            blob, at, radius, [&ground, lift](float x, float z) { return ground(x, z) + lift; }, toLocal, cells);
        // toLocal has already brought the vertices into the batch's frame, hence the identity
        // matrix.
        batch.add(blob, material, glm::mat4(1.0f), false, false);
    }

    // How far the ground rises above the draped square's quads (`cells` on a side, `radius` round `at`) at
    // their middles, where a quad's two triangles meet on its diagonal: a hump under the square.
    [[nodiscard]] float sinkUnder(const glm::vec3& at, float radius, int cells) const
    {
        const float step = 2.0f * radius / static_cast<float>(cells);
        // Starting at 0 means a hollow never pulls the patch down.
        float sink = 0.0f;
        for (int i = 0; i < cells; ++i)
            for (int k = 0; k < cells; ++k)
            {
                const float x = at.x - radius + step * static_cast<float>(i);
                const float z = at.z - radius + step * static_cast<float>(k);
                const float h00 = groundAt(x, z), h10 = groundAt(x + step, z);
                const float h01 = groundAt(x, z + step), h11 = groundAt(x + step, z + step);
                // Takes the lower of the two possible diagonals, so the lift is enough whichever
                // way the quad is split. With corners 1, 0, 0, 1 the middle lies at 1 or at 0, and
                // 0 is used.
                const float lowerDiagonal = std::min(h00 + h11, h10 + h01) * 0.5f;
                sink = std::max(sink, groundAt(x + step * 0.5f, z + step * 0.5f) - lowerDiagonal);
            }
        return sink;
    }
};

std::shared_ptr<gh::Material> colour(const glm::vec4& c)
{
    auto material = std::make_shared<gh::Material>();
    material->color = c;
    return material;
}

bool inClearing(const glm::vec3& p, const std::vector<glm::vec3>& clearings, float footprint)
{
    // A clearing holds world x and z in its x and y, and its radius in z. The item's footprint
    // widens the circle, so that the item's edge and not just its middle stays out.
    for (const glm::vec3& clearing : clearings)
        if (glm::distance(glm::vec2(p.x, p.z), glm::vec2(clearing.x, clearing.y)) < clearing.z + footprint)
            return true;
    return false;
}

// Degrees about y that turn an item's front (+z) towards the nearest of `roads` (sampled by the slope of
// the distance), or `turn` when none is within `reach` metres.
float facing(const glm::vec3& p, const std::vector<RoadBuilder*>& roads, float reach, float turn)
{
    const RoadBuilder* nearest = nullptr;
    // Starting from `reach` makes a road count only when it is nearer than that.
    float best = reach;
    for (const RoadBuilder* road : roads)
        if (const float d = road->distanceTo(p); d < best)
        {
            best = d;
            nearest = road;
        }
    if (!nearest)
        return turn;
    const float h = 1.0f;
    // Central differences over 1 m to each side. Distance grows away from the road, so this vector
    // points away from it.
    const glm::vec2 slope(nearest->distanceTo(p + glm::vec3(h, 0, 0)) - nearest->distanceTo(p - glm::vec3(h, 0, 0)),
                          nearest->distanceTo(p + glm::vec3(0, 0, h)) - nearest->distanceTo(p - glm::vec3(0, 0, h)));
    // On the centre line the differences cancel and leave no direction to turn to.
    if (glm::length(slope) < 1e-4f)
        return turn;
    // For an item to the +x side of a road along z the slope is (2, 0), which gives -90 degrees
    // and turns +z to -x, towards the road.
    return glm::degrees(std::atan2(-slope.x, -slope.y));
}

glm::mat4 placement(const glm::mat4& toLocal, const glm::vec3& position, float turn, float size)
{
    // Read from right to left: scale, turn, move to the world position, then into the object's
    // frame. In another order the size or the turn would also act on the position.
    return toLocal * glm::translate(glm::mat4(1.0f), position) *
           glm::rotate(glm::mat4(1.0f), glm::radians(turn), glm::vec3(0, 1, 0)) *
           glm::scale(glm::mat4(1.0f), glm::vec3(size));
}
} // namespace

void Scatter::describe(gh::TypeBuilder<Scatter>& t)
{
    t.field("kind", &Scatter::kind)
        .field("area", &Scatter::area)
        .field("count", &Scatter::count)
        .field("seed", &Scatter::seed)
        .field("minSize", &Scatter::minSize)
        .field("maxSize", &Scatter::maxSize)
        .field("roadMargin", &Scatter::roadMargin)
        .field("spacing", &Scatter::spacing)
        .field("clearings", &Scatter::clearings)
        .field("colliders", &Scatter::colliders)
        .field("colorA", &Scatter::colorA)
        .field("colorB", &Scatter::colorB)
        .field("meshes", &Scatter::meshes)
        .field("materials", &Scatter::materials)
        .field("parts", &Scatter::parts)
        .field("road", &Scatter::road)
        .field("faceRoad", &Scatter::faceRoad)
        .field("lastModelAbove", &Scatter::lastModelAbove)
        .field("tile", &Scatter::tile)
        .field("contactShadows", &Scatter::contactShadows)
        .check(
            [](Scatter& s, gh::LoadContext& ctx)
            {
                if (s.kind != "trees" && s.kind != "rocks" && s.kind != "buildings" && s.kind != "roadside")
                    ctx.fail("kind must be \"trees\", \"rocks\", \"buildings\" or \"roadside\", got \"" + s.kind +
                             "\"");
                if (s.count < 0 || s.count > 5000 || s.minSize <= 0.0f || s.maxSize < s.minSize)
                    ctx.fail("count must be 0 … 5000 and the sizes positive with minSize ≤ maxSize");
                // parts is tested first, so the remainder never divides by zero. Two models of 3
                // parts need 6 meshes and 6 materials.
                if (s.parts < 1 || s.meshes.size() % static_cast<size_t>(s.parts) != 0 ||
                    s.materials.size() != s.meshes.size())
                    ctx.fail("meshes must hold `parts` meshes per model and materials one per mesh, got " +
                             std::to_string(s.meshes.size()) + " meshes, " + std::to_string(s.materials.size()) +
                             " materials, parts " + std::to_string(s.parts));
                // alongRoad() uses the road without testing it again.
                if (s.kind == "roadside" && !s.road)
                    ctx.fail("a \"roadside\" scatter needs the road it follows");
                if (s.tile < 0.0f || (s.tile > 0.0f && s.tile < 20.0f))
                    ctx.fail("tile must be 0 (one batch) or at least 20 m");
                if (s.kind == "roadside" && s.spacing <= 0.5f)
                    ctx.fail("spacing must be above 0.5 m along a road");
            });
}

std::function<float(float x, float z)> Scatter::groundHeight() const
{
    TerrainGenerator* terrain = scene().findComponent<TerrainGenerator>(true);
    // Without terrain the ground is flat at the object's height as it is now, copied into the
    // function.
    if (!terrain)
        return [flat = transform().position().y](float, float) { return flat; };
    // Holds a plain pointer, so the function must not outlive the terrain.
    return [terrain](float x, float z) { return terrain->heightAt(x, z); };
}

std::shared_ptr<gh::Material> Scatter::shadowMaterial(bool quiet, bool& missing) const
{
    // Tells a material that could not be found from one that is not wanted; both return nullptr,
    // but only the first makes prepare() give up.
    missing = false;
    if (!contactShadows || !shadowOf(kind))
        return nullptr;
    // The message for the case without a registry, where no lookup runs that could report an
    // error.
    std::string error = "there is no asset registry";
    gh::AssetRegistry* assets = engine().service<gh::AssetRegistry>();
    auto material = assets ? assets->get<gh::Material>(kShadowMaterial, &error) : nullptr;
    missing = !material;
    if (missing && !quiet)
        engine().log().warning("Scatter '" + object().name() + "' draws no contact shadows: " + error);
    return material;
}

std::vector<Scatter::Item> Scatter::spread(const std::vector<RoadBuilder*>& roads) const
{
    TerrainGenerator* terrain = scene().findComponent<TerrainGenerator>(true);
    const auto groundAt = groundHeight();
    // Items by rejection sampling: clear of roads, water and each other.
    std::mt19937 rng(static_cast<unsigned>(seed));
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<Item> items;
    // Twenty attempts per item wanted: 100 items stop after 2000 tries, so a crowded area ends up
    // with fewer than `count`.
    for (int attempt = 0; attempt < count * 20 && static_cast<int>(items.size()) < count; ++attempt)
    {
        // area holds the centre in x and y and the full extents in z and w. The random numbers of
        // an attempt are drawn before any test, so a rejection does not shift what later attempts
        // get.
        const glm::vec3 p(area.x + (unit(rng) - 0.5f) * area.z, 0.0f, area.y + (unit(rng) - 0.5f) * area.w);
        const float size = minSize + (maxSize - minSize) * unit(rng);
        const float turn = unit(rng) * 360.0f;
        // Radius in metres that the item keeps free: 9 m for a building of size 1, 1.5 m for the
        // others.
        const float footprint = kind == "buildings" ? 9.0f * size : 1.5f * size;
        bool clear = !inClearing(p, clearings, footprint);
        // Measured to the road as laid. A road with no line yet reports a huge distance and so
        // rejects nothing.
        for (RoadBuilder* r : roads)
            if (r->distanceTo(p) < r->width * 0.5f + roadMargin + footprint)
                clear = false;
        // Centre to centre, with the newcomer's footprint added: with a spacing of 3 m, a tree of
        // size 2 must be 3 + 1.5 * 2 = 6 m from the others.
        for (const Item& other : items)
            if (glm::distance(glm::vec2(p.x, p.z), glm::vec2(other.position.x, other.position.z)) < spacing + footprint)
                clear = false;
        const float ground = groundAt(p.x, p.z);
        // Keeps items at least 0.6 m above the water level.
        if (terrain && ground < terrain->waterLevel + 0.6f)
            clear = false;
        if (clear)
            items.push_back({glm::vec3(p.x, ground, p.z), size, turn});
    }
    // Only buildings made from models turn to the road. Box houses keep their random turn, from
    // which drawShapes also derives their height.
    if (kind == "buildings" && !meshes.empty())
        for (Item& item : items)
            item.turn = facing(item.position, roads, faceRoad + 9.0f * item.size, item.turn);
    return items;
}

std::vector<Scatter::Item> Scatter::alongRoad() const
{
    TerrainGenerator* terrain = scene().findComponent<TerrainGenerator>(true);
    const auto groundAt = groundHeight();
    // The followed road is left out: its items stand exactly at the margin that the test against
    // the other roads demands, so it could reject them.
    std::vector<RoadBuilder*> others;
    for (const auto& o : scene().objects())
        if (auto* r = o->getComponent<RoadBuilder>(); r && r != road.get())
            others.push_back(r);
    // The authored line is enough here, because heights are looked up on the ground below; the
    // followed road need not be laid yet.
    const std::vector<glm::vec3> line = road->sampledLine(spacing);
    const float offset = road->width * 0.5f + roadMargin;
    std::vector<Item> items;
    for (size_t i = 0; i + 1 < line.size() && static_cast<int>(items.size()) < count; ++i)
    {
        const glm::vec2 along = glm::normalize(glm::vec2(line[i + 1].x - line[i].x, line[i + 1].z - line[i].z));
        // Perpendicular to the road in the ground plane; the loop below uses it once for each
        // side.
        const glm::vec2 side(-along.y, along.x);
        for (float s : {1.0f, -1.0f})
        {
            glm::vec3 p = line[i] + glm::vec3(side.x, 0.0f, side.y) * (s * offset);
            // Places outside the area's rectangle or in a clearing are skipped, so one long road
            // can be dressed in separate stretches.
            if (std::abs(p.x - area.x) > area.z * 0.5f || std::abs(p.z - area.y) > area.w * 0.5f ||
                inClearing(p, clearings, 0.0f))
                continue;
            bool clear = true;
            // Leaves the mouths of other roads open where they join or cross this one.
            for (RoadBuilder* other : others)
                if (other->distanceTo(p) < other->width * 0.5f + roadMargin)
                    clear = false;
            p.y = groundAt(p.x, p.z);
            if (!clear || (terrain && p.y < terrain->waterLevel + 0.3f))
                continue;
            // The item's length (+x) runs along the road, its front (+z) faces it.
            float turn = glm::degrees(std::atan2(-along.y, along.x));
            // Where the road runs along +x, turn is 0 and the front is +z. The item on the +z side
            // would then face away from the road (dot product 1), so it gets another 180 degrees.
            const glm::vec2 front(std::sin(glm::radians(turn)), std::cos(glm::radians(turn)));
            if (glm::dot(front, side * s) > 0.0f)
                turn += 180.0f;
            items.push_back({p, minSize, turn});
        }
    }
    return items;
}

int Scatter::modelOf(size_t item, float ground) const
{
    const size_t models = meshes.size() / static_cast<size_t>(parts);
    // Also covers an empty mesh list, and keeps the remainder by models - 1 below from dividing by
    // zero.
    if (models <= 1)
        return 0;
    // Hashes the index with the seed instead of using a random stream, so the drawing and the
    // collider of an item get the same model without storing it.
    auto h = static_cast<std::uint32_t>(item) * 2654435761u ^ static_cast<std::uint32_t>(seed) * 40503u;
    h ^= h >> 15;
    const float band = 4.0f; // metres over which the last model takes over
    // The chance of the last model. With lastModelAbove at 100 it is 0 up to ground at 98, 0.75 at
    // 101 and 1 from 102 on.
    const float high = std::clamp((ground - lastModelAbove) / band + 0.5f, 0.0f, 1.0f);
    // A threshold of 1e5 or more switches the height rule off, and the models share the items
    // evenly.
    if (lastModelAbove < 1e5f)
    {
        // The low 16 bits decide for or against the last model and the high ones choose among the
        // rest, so the two choices use different bits. pick stays below 1, so a chance of 1 always
        // wins.
        const float pick = static_cast<float>(h & 0xFFFFu) / 65536.0f;
        return pick < high ? static_cast<int>(models - 1) : static_cast<int>((h >> 16) % (models - 1));
    }
    return static_cast<int>(h % models);
}

Scatter::Scatter() = default;
Scatter::~Scatter() = default;

// Collects what the places and batches depend on. The object's own matrix is included because the
// vertices are baked into its frame.
Scatter::Ground Scatter::ground() const
{
    Ground out;
    out.place = transform().localToWorldMatrix();
    for (const auto& o : scene().objects())
        if (const auto* r = o->getComponent<RoadBuilder>())
        {
            out.roadPlaces.push_back(r->transform().localToWorldMatrix());
            // The laid line rather than the control points: a road that was laid differently on
            // waking then makes the prepared spread stale.
            out.roadLines.push_back(r->laidLine());
        }
    if (TerrainGenerator* terrain = scene().findComponent<TerrainGenerator>(true))
        out.terrain = &terrain->heightField();
    return out;
}

void Scatter::addPreparedDraws(std::vector<gh::MeshDraw>& out) const
{
    if (m_prepared)
        for (const MeshBatch& batch : m_prepared->batches)
            batch.addDraws(out);
}

void Scatter::prepare()
{
    auto spread = std::make_unique<Spread>();
    // On failure nothing is kept, and awake() spreads again and logs the reason.
    if (!spreadItems(*spread, true))
        return;
    m_preparedFrom = ground();
    m_prepared = std::move(spread);
    readyPreparedTextures();
}

bool Scatter::spreadItems(Spread& out, bool quiet) const
{
    bool missing = false;
    const std::shared_ptr<gh::Material> shadow = shadowMaterial(quiet, missing);
    // Only the quiet run gives up. The one from awake() carries on with a null material, and the
    // items are drawn without shadows.
    if (missing && quiet)
        return false;
    std::vector<RoadBuilder*> roads;
    for (const auto& o : scene().objects())
        if (auto* r = o->getComponent<RoadBuilder>())
            roads.push_back(r);
    out.items = kind == "roadside" ? alongRoad() : spread(roads);
    out.batches = meshes.empty() ? drawShapes(out.items, shadow) : drawModels(out.items, shadow);
    return true;
}

void Scatter::awake()
{
    // What was spread on the loader thread serves while the object, the roads and the ground are as then.
    std::unique_ptr<Spread> spread = std::move(m_prepared);
    // Compares exact values, so any move of the object or a road leads to a fresh spread.
    if (!spread || !(m_preparedFrom == ground()))
    {
        spread = std::make_unique<Spread>();
        (void)spreadItems(*spread, false);
    }
    m_preparedFrom = {};
    const char* name = "Scatter batch";
    for (const MeshBatch& batch : spread->batches)
        batch.build(object(), name);
    if (!colliders)
        return;
    const std::vector<Item>& items = spread->items;
    // Index and height must be the ones drawModels used, or modelOf could pick another model and
    // the box would not fit what is seen.
    for (size_t i = 0; i < items.size(); ++i)
        addCollider(items[i], modelOf(i, items[i].position.y));
}

std::vector<MeshBatch> Scatter::drawModels(const std::vector<Item>& items,
                                           const std::shared_ptr<gh::Material>& shadow) const
{
    // One batch per tile of the area, so that the renderer can leave out the tiles out of view.
    std::map<std::pair<int, int>, MeshBatch> tiles;
    const glm::mat4 toLocal = glm::inverse(transform().localToWorldMatrix());
    const ContactShadows shadows{shadow, shadowOf(kind), groundHeight(), toLocal};
    std::vector<float> footprints; // widest horizontal half-extent of each model, metres at size 1
    for (int model = 0; model < static_cast<int>(meshes.size()) / parts; ++model)
    {
        const auto [lo, hi] = boundsOf(model);
        // The farthest reach from the model's origin, not half its width: x from -1 to 3 gives 3.
        // The final 0 catches a model without meshes, whose bounds are inside out.
        footprints.push_back(std::max({-lo.x, hi.x, -lo.z, hi.z, 0.0f}));
    }
    for (size_t i = 0; i < items.size(); ++i)
    {
        const glm::vec3& p = items[i].position;
        // floor and not a plain cast: with 50 m tiles, x = -5 belongs to tile -1, while a cast
        // would put it in tile 0 and make that one twice as wide.
        const std::pair<int, int> cell = tile > 0.0f ? std::make_pair(static_cast<int>(std::floor(p.x / tile)),
                                                                      static_cast<int>(std::floor(p.z / tile)))
                                                     : std::make_pair(0, 0);
        MeshBatch& batch = tiles[cell];
        const glm::mat4 place = placement(toLocal, p, items[i].turn, items[i].size);
        const int model = modelOf(i, p.y);
        // The parts of a model lie side by side in the list: model 2 with 3 parts uses the entries
        // 6, 7 and 8.
        const size_t first = static_cast<size_t>(model * parts);
        for (size_t k = first; k < first + static_cast<size_t>(parts); ++k)
            if (meshes[k])
                batch.add(*meshes[k], materials[k], place);
        shadows.add(batch, p, footprints[static_cast<size_t>(model)] * items[i].size);
    }
    std::vector<MeshBatch> out;
    // The map is sorted by tile, so the batches come out in the same order for the same items.
    for (auto& entry : tiles)
        out.push_back(std::move(entry.second));
    return out;
}

std::vector<MeshBatch> Scatter::drawShapes(const std::vector<Item>& items,
                                           const std::shared_ptr<gh::Material>& shadow) const
{
    // Merged meshes in the object's frame, one per colour.
    gh::Mesh partA;
    gh::Mesh partB;
    const glm::mat4 toLocal = glm::inverse(transform().localToWorldMatrix());
    // One copy of each shape serves as the pattern; append() places it once per item in the merged
    // meshes.
    const auto trunk = gh::Mesh::cylinder(0.22f, 2.4f, 8);
    const auto crown = gh::Mesh::sphere(kTreeCrown, 10, 7);
    const auto rock = gh::Mesh::sphere(1.0f, 9, 6);
    const auto walls = gh::Mesh::box(glm::vec3(1.0f));
    const ContactShadows shadows{shadow, shadowOf(kind), groundHeight(), toLocal};
    const float footprint = shadows.shape ? shadows.shape->footprint : 0.0f;
    MeshBatch batch;
    for (const Item& item : items)
    {
        const glm::mat4 place = placement(toLocal, item.position, item.turn, item.size);
        shadows.add(batch, item.position, footprint * item.size);
        if (kind == "trees")
        {
            partB.append(*trunk, place * glm::translate(glm::mat4(1.0f), glm::vec3(0, 1.2f, 0)));
            // The crown reaches 1.4 * 1.5 = 2.1 m up and down from 3.4 m, so from 1.3 to 5.5 m,
            // and hides the top of the trunk.
            partA.append(*crown, place * glm::translate(glm::mat4(1.0f), glm::vec3(0, 3.4f, 0)) *
                                     glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.5f, 1.0f)));
        }
        else if (kind == "rocks")
        {
            // There is no upward shift, so the rock's middle lies at ground level and its lower
            // half is buried.
            partA.append(*rock, place * glm::scale(glm::mat4(1.0f), glm::vec3(kRockFootprint, 0.7f, 1.0f)));
        }
        else
        {
            // The random turn doubles as the source of the height: 0 degrees gives 5 m, 90 gives 6
            // m and values near 360 almost 9 m.
            const glm::vec3 body(8.0f, 5.0f + 4.0f * item.turn / 360.0f, 7.0f); // one to three storeys
            partA.append(*walls, place * glm::translate(glm::mat4(1.0f), glm::vec3(0, body.y * 0.5f, 0)) *
                                     glm::scale(glm::mat4(1.0f), body));
            // The roof is a slab 0.8 m thick whose middle sits 0.4 m above the walls, so it rests
            // on them, and it overhangs by 0.3 m on each side.
            partB.append(*walls, place * glm::translate(glm::mat4(1.0f), glm::vec3(0, body.y + 0.4f, 0)) *
                                     glm::scale(glm::mat4(1.0f), glm::vec3(body.x + 0.6f, 0.8f, body.z + 0.6f)));
        }
    }
    // Rocks fill only partA, and an empty scatter fills neither; an unused part adds no mesh or
    // material to the batch.
    if (!partA.vertices().empty())
        batch.add(partA, colour(colorA), glm::mat4(1.0f));
    if (!partB.vertices().empty())
        batch.add(partB, colour(colorB), glm::mat4(1.0f));
    std::vector<MeshBatch> out;
    out.push_back(std::move(batch));
    return out;
}

void Scatter::addCollider(const Item& item, int model)
{
    gh::SceneObject& solid = scene().createObject("Collider");
    solid.setParent(&object(), false);
    solid.transform().setPosition(item.position);
    solid.transform().setEulerAngles(glm::vec3(0.0f, item.turn, 0.0f));
    if (kind == "trees")
    {
        auto& c = solid.addComponent<gh::CapsuleCollider>();
        // The collider's object is given no scale, so item.size goes into each dimension here and
        // in the other shapes below.
        c.radius = 0.35f * item.size;
        c.height = 4.0f * item.size;
        // Half of the height, which brings the capsule's lower end to the ground.
        c.setCenter(glm::vec3(0.0f, 2.0f * item.size, 0.0f));
        return;
    }
    if (kind == "rocks")
    {
        auto& c = solid.addComponent<gh::SphereCollider>();
        c.radius = 0.9f * item.size;
        return;
    }
    // Reached by buildings and roadside items.
    auto& c = solid.addComponent<gh::BoxCollider>();
    if (meshes.empty())
    {
        c.size = glm::vec3(8.0f, 6.0f, 7.0f) * item.size;
        c.setCenter(glm::vec3(0.0f, 3.0f * item.size, 0.0f));
        return;
    }
    // A box about the model.
    const auto [lo, hi] = boundsOf(model);
    c.size = (hi - lo) * item.size;
    // Bounds from 0 to 6 m in y at size 2 give a box 12 m high centred at 6 m, so it covers the
    // model even when its origin is not in its middle.
    c.setCenter((hi + lo) * 0.5f * item.size);
}

std::pair<glm::vec3, glm::vec3> Scatter::boundsOf(int model) const
{
    // Starts inside out so that the first mesh sets both corners. A model whose meshes are all
    // null returns these values as they are, with lo above hi.
    glm::vec3 lo(1e9f);
    glm::vec3 hi(-1e9f);
    for (int k = model * parts; k < (model + 1) * parts; ++k)
        if (const auto& mesh = meshes[static_cast<size_t>(k)])
        {
            lo = glm::min(lo, mesh->boundsMin());
            hi = glm::max(hi, mesh->boundsMax());
        }
    return {lo, hi};
}
