#include "levels/RoadBuilder.h"

#include "levels/TerrainGenerator.h"
#include "platform/core/Scene.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>

namespace
{
glm::vec3 catmullRom(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3, float t)
{
    const float t2 = t * t;
    const float t3 = t2 * t;
    return 0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}

/// The line moved sideways by `offset` metres (positive: to the right of the direction of travel).
std::vector<glm::vec3> offsetLine(const std::vector<glm::vec3>& line, float offset, bool closed)
{
    std::vector<glm::vec3> out(line.size());
    const size_t n = line.size();
    for (size_t i = 0; i < n; ++i)
    {
        const glm::vec3& prev = line[i == 0 ? (closed ? n - 1 : 0) : i - 1];
        const glm::vec3& next = line[i + 1 == n ? (closed ? 0 : n - 1) : i + 1];
        glm::vec3 dir = next - prev;
        dir.y = 0.0f;
        if (glm::length(dir) < 1e-5f)
            dir = glm::vec3(0, 0, 1);
        dir = glm::normalize(dir);
        const glm::vec3 right(dir.z, 0.0f, -dir.x);
        out[i] = line[i] + right * offset;
    }
    return out;
}
} // namespace

void RoadBuilder::describe(gh::TypeBuilder<RoadBuilder>& t)
{
    t.field("points", &RoadBuilder::points)
        .field("width", &RoadBuilder::width)
        .field("closed", &RoadBuilder::closed)
        .field("followTerrain", &RoadBuilder::followTerrain)
        .field("lift", &RoadBuilder::lift)
        .field("spacing", &RoadBuilder::spacing)
        .field("barrierHeight", &RoadBuilder::barrierHeight)
        .field("barrierGap", &RoadBuilder::barrierGap)
        .field("material", &RoadBuilder::material)
        .field("barrierMaterial", &RoadBuilder::barrierMaterial)
        .check(
            [](RoadBuilder& r, gh::LoadContext& ctx)
            {
                if (r.points.size() < 2)
                    ctx.fail("a road needs at least two control points");
                if (r.width <= 0.0f || r.spacing <= 0.1f)
                    ctx.fail("a road needs a width above 0 and a spacing above 0.1 m");
            });
}

std::vector<glm::vec3> RoadBuilder::sampledLine(float step) const
{
    std::vector<glm::vec3> out;
    const size_t n = points.size();
    if (n < 2)
        return out;
    const size_t segments = closed ? n : n - 1;
    auto at = [&](long i)
    {
        if (closed)
            return points[static_cast<size_t>((i % static_cast<long>(n) + static_cast<long>(n)) %
                                              static_cast<long>(n))];
        return points[static_cast<size_t>(std::clamp(i, 0L, static_cast<long>(n) - 1))];
    };
    for (size_t s = 0; s < segments; ++s)
    {
        const long i = static_cast<long>(s);
        const float length = glm::length(at(i + 1) - at(i));
        const int steps = std::max(1, static_cast<int>(std::ceil(length / step)));
        for (int k = 0; k < steps; ++k)
            out.push_back(transform().transformPoint(
                catmullRom(at(i - 1), at(i), at(i + 1), at(i + 2), static_cast<float>(k) / steps)));
    }
    if (!closed)
        out.push_back(transform().transformPoint(points.back()));
    return out;
}

float RoadBuilder::distanceTo(const glm::vec3& world) const
{
    float best = 1e30f;
    const glm::vec2 p(world.x, world.z);
    const size_t n = m_laid.size();
    for (size_t i = 0; i + 1 < n + (closed ? 1 : 0); ++i)
    {
        const glm::vec2 a(m_laid[i].x, m_laid[i].z);
        const glm::vec2 b(m_laid[(i + 1) % n].x, m_laid[(i + 1) % n].z);
        const glm::vec2 ab = b - a;
        const float t = std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-6f), 0.0f, 1.0f);
        best = std::min(best, glm::length(p - (a + ab * t)));
    }
    return best;
}

void RoadBuilder::awake()
{
    m_laid = sampledLine(spacing);
    TerrainGenerator* terrain = followTerrain ? scene().findComponent<TerrainGenerator>(true) : nullptr;
    for (glm::vec3& p : m_laid)
        p.y = (terrain ? terrain->heightAt(p.x, p.z) : p.y) + lift;
    std::vector<glm::vec3> local;
    local.reserve(m_laid.size());
    for (const glm::vec3& p : m_laid)
        local.push_back(transform().inverseTransformPoint(p));

    auto* renderer = object().getComponent<gh::MeshRenderer>();
    if (!renderer)
        renderer = &object().addComponent<gh::MeshRenderer>();
    renderer->mesh = gh::Mesh::roadStrip(local, width, closed);
    if (material)
        renderer->setSharedMaterial(material);
    renderer->castShadows = false;

    if (barrierHeight > 0.0f)
    {
        buildBarrier(local, 1.0f, "Barrier right");
        buildBarrier(local, -1.0f, "Barrier left");
    }
}

void RoadBuilder::buildBarrier(const std::vector<glm::vec3>& localLine, float side, const char* name)
{
    std::vector<glm::vec3> line = offsetLine(localLine, side * (width * 0.5f + barrierGap), closed);
    for (glm::vec3& p : line)
        p.y -= lift;
    auto mesh = gh::Mesh::wallStrip(line, barrierHeight, 0.4f, closed);
    gh::SceneObject& barrier = scene().createObject(name);
    barrier.setParent(&object(), false);
    auto& renderer = barrier.addComponent<gh::MeshRenderer>();
    renderer.mesh = mesh;
    if (barrierMaterial)
        renderer.setSharedMaterial(barrierMaterial);
    std::vector<glm::vec3> vertices;
    vertices.reserve(mesh->vertices().size());
    for (const auto& v : mesh->vertices())
        vertices.push_back(v.position);
    std::vector<int> triangles(mesh->indices().begin(), mesh->indices().end());
    barrier.addComponent<gh::MeshCollider>().setMesh(std::move(vertices), std::move(triangles));
}
