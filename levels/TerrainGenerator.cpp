#include "levels/TerrainGenerator.h"

#include "levels/RoadBuilder.h"
#include "platform/core/Scene.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>

namespace
{
// Value noise on an integer lattice, smoothly interpolated; deterministic for a seed.
float lattice(int x, int z, int seed)
{
    unsigned h = static_cast<unsigned>(x) * 374761393u + static_cast<unsigned>(z) * 668265263u +
                 static_cast<unsigned>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xffffff) / static_cast<float>(0xffffff) * 2.0f - 1.0f;
}

float valueNoise(float x, float z, int seed)
{
    const int ix = static_cast<int>(std::floor(x));
    const int iz = static_cast<int>(std::floor(z));
    const float fx = x - ix;
    const float fz = z - iz;
    const float sx = fx * fx * (3 - 2 * fx);
    const float sz = fz * fz * (3 - 2 * fz);
    const float a = lattice(ix, iz, seed) + (lattice(ix + 1, iz, seed) - lattice(ix, iz, seed)) * sx;
    const float b = lattice(ix, iz + 1, seed) + (lattice(ix + 1, iz + 1, seed) - lattice(ix, iz + 1, seed)) * sx;
    return a + (b - a) * sz;
}

float smoothstep(float edge0, float edge1, float v)
{
    const float t = std::clamp((v - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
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
        .field("plateaus", &TerrainGenerator::plateaus)
        .field("roadShoulder", &TerrainGenerator::roadShoulder)
        .field("uvTile", &TerrainGenerator::uvTile)
        .check(
            [](TerrainGenerator& g, gh::LoadContext& ctx)
            {
                if (g.cellSize <= 0.5f || g.size.x < g.cellSize || g.size.y < g.cellSize)
                    ctx.fail("the terrain needs a cell size above 0.5 m and a size of at least one cell");
                if ((g.size.x / g.cellSize + 1) * (g.size.y / g.cellSize + 1) > 1.0e6f)
                    ctx.fail("the terrain grid is too fine (more than a million samples)");
            });
}

void TerrainGenerator::awake()
{
    const gh::HeightField& field = heightField();
    if (auto* collider = object().getComponent<gh::TerrainCollider>())
        collider->setHeightField(m_field);
    if (auto* renderer = object().getComponent<gh::MeshRenderer>())
        renderer->mesh = gh::Mesh::heightField(field, uvTile);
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
    return m_origin.y + field.heightAt(worldX - m_origin.x, worldZ - m_origin.z);
}

float TerrainGenerator::naturalHeight(float x, float z) const
{
    // Three octaves of hills, then the authored features on top.
    float h = baseHeight;
    float amplitude = hillHeight;
    float scale = hillScale;
    for (int octave = 0; octave < 3; ++octave)
    {
        h += amplitude * valueNoise(x / scale, z / scale, seed + octave * 101);
        amplitude *= 0.35f;
        scale *= 0.42f;
    }
    for (const glm::vec4& m : mountains)
    {
        const float d2 = (x - m.x) * (x - m.x) + (z - m.y) * (z - m.y);
        h += m.w * std::exp(-d2 / (2.0f * (m.z * 0.45f) * (m.z * 0.45f)));
    }
    for (const glm::vec4& p : plateaus)
    {
        const float d = std::hypot(x - p.x, z - p.y);
        h += (p.w - h) * (1.0f - smoothstep(p.z, p.z * 1.6f, d));
    }
    for (const glm::vec4& lake : lakes)
    {
        const float d = std::hypot(x - lake.x, z - lake.y);
        const float bed = waterLevel - lake.w * (1.0f - (d / lake.z) * (d / lake.z));
        const float shore = smoothstep(lake.z * 0.8f, lake.z * 1.35f, d);
        h = std::min(h, bed + (h - bed) * shore);
    }
    return h;
}

void TerrainGenerator::build()
{
    m_origin = transform().position();
    auto field = std::make_shared<gh::HeightField>();
    field->cellSize = cellSize;
    field->columns = static_cast<int>(std::floor(size.x / cellSize)) + 1;
    field->rows = static_cast<int>(std::floor(size.y / cellSize)) + 1;
    field->heights.resize(static_cast<size_t>(field->columns) * field->rows);
    for (int k = 0; k < field->rows; ++k)
        for (int i = 0; i < field->columns; ++i)
            field->heights[static_cast<size_t>(k) * field->columns + i] =
                naturalHeight(m_origin.x + i * cellSize, m_origin.z + k * cellSize) - m_origin.y;
    m_field = field;
    flattenRoads();
}

void TerrainGenerator::flattenRoads()
{
    gh::HeightField& field = *m_field;
    for (const auto& object : scene().objects())
    {
        auto* road = object->getComponent<RoadBuilder>();
        if (!road || !road->followTerrain)
            continue;
        // The road's own level: the natural ground along its line, smoothed so the grade stays gentle.
        const std::vector<glm::vec3> line = road->sampledLine(4.0f);
        std::vector<float> level(line.size());
        for (size_t i = 0; i < line.size(); ++i)
            level[i] = field.heightAt(line[i].x - m_origin.x, line[i].z - m_origin.z);
        for (int pass = 0; pass < 6; ++pass)
        {
            std::vector<float> smoothed = level;
            for (size_t i = 0; i < level.size(); ++i)
            {
                float sum = 0.0f;
                int n = 0;
                for (int d = -4; d <= 4; ++d)
                {
                    const long j = static_cast<long>(i) + d;
                    if (j >= 0 && j < static_cast<long>(level.size()))
                    {
                        sum += level[static_cast<size_t>(j)];
                        ++n;
                    }
                }
                smoothed[i] = sum / static_cast<float>(n);
            }
            level = smoothed;
        }
        // Per sample, the nearest point of the line within reach and the road level there.
        const float half = road->width * 0.5f + 1.5f;
        const float reach = half + roadShoulder;
        std::vector<float> nearest(field.heights.size(), 1e30f);
        std::vector<float> target(field.heights.size(), 0.0f);
        for (size_t s = 0; s + 1 < line.size(); ++s)
        {
            const glm::vec2 a(line[s].x - m_origin.x, line[s].z - m_origin.z);
            const glm::vec2 b(line[s + 1].x - m_origin.x, line[s + 1].z - m_origin.z);
            const glm::vec2 ab = b - a;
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
                    const float t = std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-6f), 0.0f, 1.0f);
                    const float d = glm::length(p - (a + ab * t));
                    const size_t index = static_cast<size_t>(k) * field.columns + i;
                    if (d < nearest[index])
                    {
                        nearest[index] = d;
                        target[index] = level[s] + (level[s + 1] - level[s]) * t;
                    }
                }
        }
        for (size_t index = 0; index < field.heights.size(); ++index)
        {
            const float blend = 1.0f - smoothstep(half, reach, nearest[index]);
            if (blend > 0.0f)
                field.heights[index] += (target[index] - field.heights[index]) * blend;
        }
    }
}
