/*
 * Builds a height grid from layered noise and authored features, presses level beds into it for
 * the scene's roads and junctions, and hands it to the collider and the renderer. Everything goes
 * through heightField(), which builds on its first call and returns the same grid afterwards, so
 * prepare(), awake() and heightAt() may come in any order. build() samples naturalHeight() at
 * world points but stores heights relative to the object's position, and flattenRoads() works in
 * those grid-local metres. Once the grid stands, changes to the parameters, the roads or the
 * object's position no longer reach it.
 */
#include "levels/TerrainGenerator.h"

#include "levels/RoadBuilder.h"
#include "platform/core/Scene.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>

namespace
{
// Value noise on an integer lattice, smoothly interpolated; deterministic for a seed.
float lattice(int x, int z, int seed)
{
    // Unsigned arithmetic wraps, so negative lattice points and overflowing products are well
    // defined here; signed integers would not be.
    unsigned h = static_cast<unsigned>(x) * 374761393u + static_cast<unsigned>(z) * 668265263u +
                 static_cast<unsigned>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // The low 24 bits fit a float exactly: 0 gives −1 and 0xffffff gives 1.
    return static_cast<float>(h & 0xffffff) / static_cast<float>(0xffffff) * 2.0f - 1.0f;
}

float valueNoise(float x, float z, int seed)
{
    // Floor, not a plain cast, keeps the fraction in 0 … 1 for negative positions: −0.25 gives
    // cell −1 and fraction 0.75, where a cast would give cell 0 and −0.25.
    const int ix = static_cast<int>(std::floor(x));
    const int iz = static_cast<int>(std::floor(z));
    const float fx = x - ix;
    const float fz = z - iz;
    // These weights have zero slope at 0 and 1, so neighbouring cells join without a crease.
    const float sx = fx * fx * (3 - 2 * fx);
    const float sz = fz * fz * (3 - 2 * fz);
    const float a = lattice(ix, iz, seed) + (lattice(ix + 1, iz, seed) - lattice(ix, iz, seed)) * sx;
    const float b = lattice(ix, iz + 1, seed) + (lattice(ix + 1, iz + 1, seed) - lattice(ix, iz + 1, seed)) * sx;
    return a + (b - a) * sz;
}

float smoothstep(float edge0, float edge1, float v)
{
    // Equal or reversed edges become a hard step at edge0 instead of a division by zero; a
    // roadShoulder of 0 takes this path.
    if (edge1 <= edge0)
        return v < edge0 ? 0.0f : 1.0f;
    const float t = std::clamp((v - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

constexpr float kBankReach = 1.5f;     // lake radii out to which the banks hold the water
constexpr float kBankFade = 0.3f;      // lake radii over which the banks give way to lower land around
constexpr float kJunctionRamp = 30.0f; // metres over which a road's level runs into its junction's
constexpr float kLineStep = 4.0f;      // metres between the points a road's level is worked out at

/// One level bed: a road's line with its level at each point, or a junction's patch (a one-point line).
struct Bed
{
    std::vector<glm::vec2> line; ///< grid-local metres
    std::vector<float> level;    ///< grid-local metres
    bool closed = false;
    float flatHalf = 0.0f; ///< metres from the line that lie exactly at its level
};

/// Moving average over nine neighbours, six times: the grade stays gentle.
void smoothLevel(std::vector<float>& level, bool closed)
{
    const long n = static_cast<long>(level.size());
    for (int pass = 0; pass < 6; ++pass)
    {
        // Averages go into a separate list, so that each reads only values of the previous pass.
        std::vector<float> smoothed(level.size());
        for (long i = 0; i < n; ++i)
        {
            float sum = 0.0f;
            int count = 0;
            for (long d = -4; d <= 4; ++d)
            {
                long j = i + d;
                // Wraps round the ring: with 10 points, −1 becomes 9. The added n is needed
                // because % keeps the sign of a negative index.
                if (closed)
                    j = (j % n + n) % n;
                // On an open line the neighbours past the ends are left out, so with five or more
                // points the first averages five: itself and the four after it. The point itself
                // always counts, so count is never 0.
                if (j >= 0 && j < n)
                {
                    sum += level[static_cast<size_t>(j)];
                    ++count;
                }
            }
            smoothed[static_cast<size_t>(i)] = sum / static_cast<float>(count);
        }
        level = smoothed;
    }
}
} // namespace

void TerrainGenerator::describe(gh::TypeBuilder<TerrainGenerator>& t)
{
    t.field("size", &TerrainGenerator::size)
        .field("cellSize", &TerrainGenerator::cellSize)
        .field("seed", &TerrainGenerator::seed)
        .field("hillHeight", &TerrainGenerator::hillHeight)
        .field("hillScale", &TerrainGenerator::hillScale)
        .field("baseHeight", &TerrainGenerator::baseHeight)
        .field("mountains", &TerrainGenerator::mountains)
        .field("lakes", &TerrainGenerator::lakes)
        .field("waterLevel", &TerrainGenerator::waterLevel)
        .field("shoreHeight", &TerrainGenerator::shoreHeight)
        .field("roadFreeboard", &TerrainGenerator::roadFreeboard)
        .field("plateaus", &TerrainGenerator::plateaus)
        .field("roadShoulder", &TerrainGenerator::roadShoulder)
        .field("uvTile", &TerrainGenerator::uvTile)
        .check(
            [](TerrainGenerator& g, gh::LoadContext& ctx)
            {
                if (g.cellSize <= 0.5f || g.size.x < g.cellSize || g.size.y < g.cellSize)
                    ctx.fail("the terrain needs a cell size above 0.5 m and a size of at least one cell");
                // The default 1200 m at 8 m cells gives 151 × 151 = 22801 samples.
                if ((g.size.x / g.cellSize + 1) * (g.size.y / g.cellSize + 1) > 1.0e6f)
                    ctx.fail("the terrain grid is too fine (more than a million samples)");
            });
}

void TerrainGenerator::prepare()
{
    // The grid is built once and never changes, so the mesh made of it now is the one awake would make.
    m_preparedMesh = gh::Mesh::heightField(heightField(), uvTile);
    readyPreparedTextures();
}

void TerrainGenerator::addPreparedDraws(std::vector<gh::MeshDraw>& out) const
{
    // Adds nothing before prepare() has run, nor after awake() has taken the mesh.
    const auto* renderer = m_preparedMesh ? object().getComponent<gh::MeshRenderer>() : nullptr;
    if (!renderer || !renderer->drawnMaterial())
        return;
    gh::MeshDraw d;
    d.mesh = m_preparedMesh;
    d.material = renderer->drawnMaterial();
    d.castShadows = renderer->castShadows;
    d.receiveShadows = renderer->receiveShadows;
    out.push_back(std::move(d));
}

void TerrainGenerator::awake()
{
    // This call must come first: it builds m_field if nothing has yet, and the collider is given
    // m_field below.
    const gh::HeightField& field = heightField();
    if (auto* collider = object().getComponent<gh::TerrainCollider>())
        collider->setHeightField(m_field);
    // Taking the mesh leaves m_preparedMesh null. Without a prepared mesh the renderer gets one
    // made here from the same grid.
    std::shared_ptr<gh::Mesh> mesh = std::move(m_preparedMesh);
    if (auto* renderer = object().getComponent<gh::MeshRenderer>())
        renderer->mesh = mesh ? std::move(mesh) : gh::Mesh::heightField(field, uvTile);
}

const gh::HeightField& TerrainGenerator::heightField()
{
    if (!m_field)
        build();
    return *m_field;
}

float TerrainGenerator::heightAt(float worldX, float worldZ)
{
    const gh::HeightField& field = heightField();
    // The grid holds heights relative to m_origin, so the point is shifted into the grid and the
    // origin's height added back.
    return m_origin.y + field.heightAt(worldX - m_origin.x, worldZ - m_origin.z);
}

float TerrainGenerator::naturalHeight(float x, float z) const
{
    // Three octaves of hills, then the authored features on top.
    float h = baseHeight;
    // With the defaults the octaves have amplitudes of 18, 6.3 and 2.2 m at scales of 260, 109 and
    // 46 m, so the hills stay within about 26.5 m of baseHeight.
    float amplitude = hillHeight;
    float scale = hillScale;
    for (int octave = 0; octave < 3; ++octave)
    {
        // The seed offset gives each octave its own lattice values.
        h += amplitude * valueNoise(x / scale, z / scale, seed + octave * 101);
        amplitude *= 0.35f;
        scale *= 0.42f;
    }
    for (const glm::vec4& m : mountains)
    {
        const float d2 = (x - m.x) * (x - m.x) + (z - m.y) * (z - m.y);
        // The spread is 0.45 of the radius, so about 8% of the height is still left at the radius
        // itself. Overlapping mountains add up.
        h += m.w * std::exp(-d2 / (2.0f * (m.z * 0.45f) * (m.z * 0.45f)));
    }
    for (const glm::vec4& p : plateaus)
    {
        const float d = std::hypot(x - p.x, z - p.y);
        // A plateau replaces the land rather than adding to it: a radius of 50 is level out to 50
        // m and gone at 80 m. Where two overlap, the later one in the list is applied on top.
        h += (p.w - h) * (1.0f - smoothstep(p.z, p.z * 1.6f, d));
    }
    for (const glm::vec4& lake : lakes)
    {
        // The basin's shape: a bowl below the water inside the rim, a bank rising above it outside.
        const float r = lake.z;
        const float d = std::hypot(x - lake.x, z - lake.y);
        if (d < r)
        {
            // A parabola: with the water at −1.5 and a depth of 4, the bed is −5.5 at the centre,
            // −4.5 at half the radius and −1.5 at the rim.
            const float bed = waterLevel - lake.w * (1.0f - (d / r) * (d / r));
            // Land already below the bowl is kept out to 0.7 radii, then eased up to it, so the
            // rim meets the water level exactly, where the bank outside starts.
            h = std::min(h, bed) + (bed - std::min(h, bed)) * smoothstep(r * 0.7f, r, d);
            continue;
        }
        const float bank = waterLevel + shoreHeight * smoothstep(r, r * 1.1f, d);
        // Higher land returns in full by 1.35 radii, while the maximum keeps lower land up at the
        // bank.
        const float banked = std::max(bank, bank + (h - bank) * smoothstep(r, r * 1.35f, d));
        // Past 1.5 radii the bank lets go, and by 1.8 radii the land has its own height again,
        // even below the water.
        h = banked + (h - banked) * smoothstep(r * kBankReach, r * (kBankReach + kBankFade), d);
    }
    return h;
}

float TerrainGenerator::roadFloor(float x, float z) const
{
    // The first lake in reach decides; all share one water level, so their order does not matter.
    for (const glm::vec4& lake : lakes)
        if (std::hypot(x - lake.x, z - lake.y) < lake.z * kBankReach)
            return waterLevel + roadFreeboard;
    // Low enough to lose every std::max it enters, so it means no floor.
    return -1e30f;
}

void TerrainGenerator::build()
{
    m_origin = transform().position();
    auto field = std::make_shared<gh::HeightField>();
    field->cellSize = cellSize;
    // One more sample than cells, to close the far edge. A remainder shorter than a cell is
    // dropped: 1204 m at 8 m still gives 151 columns.
    field->columns = static_cast<int>(std::floor(size.x / cellSize)) + 1;
    field->rows = static_cast<int>(std::floor(size.y / cellSize)) + 1;
    field->heights.resize(static_cast<size_t>(field->columns) * field->rows);
    for (int k = 0; k < field->rows; ++k)
        for (int i = 0; i < field->columns; ++i)
            field->heights[static_cast<size_t>(k) * field->columns + i] =
                naturalHeight(m_origin.x + i * cellSize, m_origin.z + k * cellSize) - m_origin.y;
    // Set before flattening: flattenRoads() reads m_field, and a call to heightField() from within
    // it finds this grid instead of starting another build.
    m_field = field;
    flattenRoads();
}

void TerrainGenerator::flattenRoads()
{
    gh::HeightField& field = *m_field;
    const glm::vec2 origin(m_origin.x, m_origin.z);
    // Every grid cell that touches a road or a patch lies level: its bed reaches a cell's diagonal further.
    const float margin = cellSize * 1.415f + 0.5f;
    auto floored = [&](const glm::vec2& local, float level)
    { return std::max(level, roadFloor(local.x + origin.x, local.y + origin.y) - m_origin.y); };

    // Each road's level: the ground along its line, clear of the water, smoothed.
    std::vector<Bed> beds;
    // bedRoads[b] is the road of beds[b]; both lists must grow together.
    std::vector<const RoadBuilder*> bedRoads;
    for (const auto& object : scene().objects())
    {
        auto* road = object->getComponent<RoadBuilder>();
        if (!road || !road->followTerrain || road->points.size() < 2)
            continue;
        Bed bed;
        bed.closed = road->closed;
        // At 8 m cells the margin is 11.82 m, so a road 8 m wide is level out to 15.82 m from its
        // line.
        bed.flatHalf = road->width * 0.5f + margin;
        for (const glm::vec3& p : road->sampledLine(kLineStep))
        {
            bed.line.push_back(glm::vec2(p.x, p.z) - origin);
            // The grid is not changed until the last loop, so this reads natural ground whatever
            // the order of the roads.
            bed.level.push_back(floored(bed.line.back(), field.heightAt(bed.line.back().x, bed.line.back().y)));
        }
        smoothLevel(bed.level, bed.closed);
        beds.push_back(std::move(bed));
        bedRoads.push_back(road);
    }

    // Each junction: one level, the mean of its roads' there, which those roads run into.
    const size_t roadBeds = beds.size();
    for (const RoadJunction& junction : RoadBuilder::junctionsIn(scene()))
    {
        const glm::vec2 centre = junction.centre - origin;
        // These point into beds, which the push_back below may reallocate, so they are gathered
        // afresh for each junction and not used after it.
        std::vector<Bed*> meeting;
        float sum = 0.0f;
        // Stops at roadBeds, because junction beds appended later have no entry in bedRoads.
        for (size_t b = 0; b < roadBeds; ++b)
            if (std::find(junction.roads.begin(), junction.roads.end(), bedRoads[b]) != junction.roads.end())
            {
                Bed& bed = beds[b];
                size_t nearest = 0;
                for (size_t i = 1; i < bed.line.size(); ++i)
                    if (glm::distance(bed.line[i], centre) < glm::distance(bed.line[nearest], centre))
                        nearest = i;
                sum += bed.level[nearest];
                meeting.push_back(&bed);
            }
        if (meeting.empty())
            continue;
        const float level = floored(centre, sum / static_cast<float>(meeting.size()));
        const float flatRadius = junction.radius + margin;
        for (Bed* bed : meeting)
            for (size_t i = 0; i < bed->line.size(); ++i)
            {
                // Full pull inside the flat radius, half at 15 m past it and none at 30 m: a road
                // at 10 m near a junction at 6 m lies at 8 m halfway along the ramp.
                const float pull =
                    1.0f - smoothstep(flatRadius, flatRadius + kJunctionRamp, glm::distance(bed->line[i], centre));
                bed->level[i] += (level - bed->level[i]) * pull;
            }
        beds.push_back({{centre}, {level}, false, flatRadius});
    }
    // Smoothing and the junctions' pull can take points below the floor by a lake, so it is
    // applied once more at the end.
    for (Bed& bed : beds)
        for (size_t i = 0; i < bed.line.size(); ++i)
            bed.level[i] = floored(bed.line[i], bed.level[i]);

    // Per sample, the bed it lies deepest in (the least distance past a bed's flat part) and its level there.
    std::vector<float> past(field.heights.size(), 1e30f);
    std::vector<float> target(field.heights.size(), 0.0f);
    for (const Bed& bed : beds)
    {
        const size_t n = bed.line.size();
        // A closed line has one more segment, from its last point to its first. A junction's
        // single point is a segment from itself to itself, which makes its bed a disc.
        const size_t segments = n == 1 ? 1 : (bed.closed ? n : n - 1);
        const float reach = bed.flatHalf + roadShoulder;
        for (size_t s = 0; s < segments; ++s)
        {
            const size_t s1 = (s + 1) % n;
            const glm::vec2 a = bed.line[s];
            const glm::vec2 b = bed.line[s1];
            const glm::vec2 ab = b - a;
            // Only samples in the segment's box, widened by the reach, are visited; a box wholly
            // off the grid leaves an empty range.
            const int i0 = std::max(0, static_cast<int>(std::floor((std::min(a.x, b.x) - reach) / cellSize)));
            const int i1 =
                std::min(field.columns - 1, static_cast<int>(std::ceil((std::max(a.x, b.x) + reach) / cellSize)));
            const int k0 = std::max(0, static_cast<int>(std::floor((std::min(a.y, b.y) - reach) / cellSize)));
            const int k1 =
                std::min(field.rows - 1, static_cast<int>(std::ceil((std::max(a.y, b.y) + reach) / cellSize)));
            for (int k = k0; k <= k1; ++k)
                for (int i = i0; i <= i1; ++i)
                {
                    const glm::vec2 p(i * cellSize, k * cellSize);
                    // The lower bound on the divisor keeps a zero-length segment from dividing by
                    // zero; t is then 0.
                    const float t = std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-6f), 0.0f, 1.0f);
                    const float beyond = glm::length(p - (a + ab * t)) - bed.flatHalf;
                    const size_t index = static_cast<size_t>(k) * field.columns + i;
                    // Negative inside the flat part, so the deepest bed wins an overlap; a tie
                    // keeps the earlier one.
                    if (beyond < past[index])
                    {
                        past[index] = beyond;
                        target[index] = bed.level[s] + (bed.level[s1] - bed.level[s]) * t;
                    }
                }
        }
    }
    for (size_t index = 0; index < field.heights.size(); ++index)
    {
        // A sample no bed came near keeps 1e30 and so a blend of 0. With a 14 m shoulder, 7 m past
        // the flat part gives one half: ground at 10 m over a bed at 6 m becomes 8 m.
        const float blend = 1.0f - smoothstep(0.0f, roadShoulder, past[index]);
        if (blend > 0.0f)
            field.heights[index] += (target[index] - field.heights[index]) * blend;
    }
}
