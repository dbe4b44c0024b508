#include "levels/Scatter.h"

#include "levels/RoadBuilder.h"
#include "levels/TerrainGenerator.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

#include <glm/gtc/matrix_transform.hpp>
#include <random>
#include <vector>

namespace
{
struct Item
{
    glm::vec3 position;
    float size;
    float turn; ///< degrees about y
};

gh::SceneObject& addPart(gh::SceneObject& parent, const char* name, std::shared_ptr<gh::Mesh> mesh,
                         const glm::vec4& color)
{
    gh::SceneObject& part = parent.scene().createObject(name);
    part.setParent(&parent, false);
    auto& renderer = part.addComponent<gh::MeshRenderer>();
    renderer.mesh = std::move(mesh);
    renderer.material().color = color;
    return part;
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
        .check(
            [](Scatter& s, gh::LoadContext& ctx)
            {
                if (s.kind != "trees" && s.kind != "rocks" && s.kind != "buildings")
                    ctx.fail("kind must be \"trees\", \"rocks\" or \"buildings\", got \"" + s.kind + "\"");
                if (s.count < 0 || s.count > 5000 || s.minSize <= 0.0f || s.maxSize < s.minSize)
                    ctx.fail("count must be 0 … 5000 and the sizes positive with minSize ≤ maxSize");
            });
}

void Scatter::awake()
{
    TerrainGenerator* terrain = scene().findComponent<TerrainGenerator>(true);
    std::vector<RoadBuilder*> roads;
    for (const auto& o : scene().objects())
        if (auto* road = o->getComponent<RoadBuilder>())
            roads.push_back(road);

    // Items by rejection sampling: clear of roads, water and each other.
    std::mt19937 rng(static_cast<unsigned>(seed));
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<Item> items;
    for (int attempt = 0; attempt < count * 20 && static_cast<int>(items.size()) < count; ++attempt)
    {
        const glm::vec3 p(area.x + (unit(rng) - 0.5f) * area.z, 0.0f, area.y + (unit(rng) - 0.5f) * area.w);
        const float size = minSize + (maxSize - minSize) * unit(rng);
        const float turn = unit(rng) * 360.0f;
        const float footprint = kind == "buildings" ? 9.0f * size : 1.5f * size;
        bool clear = true;
        for (RoadBuilder* road : roads)
            if (road->distanceTo(p) < road->width * 0.5f + roadMargin + footprint)
                clear = false;
        for (const Item& other : items)
            if (glm::distance(glm::vec2(p.x, p.z), glm::vec2(other.position.x, other.position.z)) < spacing + footprint)
                clear = false;
        for (const glm::vec3& clearing : clearings)
            if (glm::distance(glm::vec2(p.x, p.z), glm::vec2(clearing.x, clearing.y)) < clearing.z + footprint)
                clear = false;
        const float ground = terrain ? terrain->heightAt(p.x, p.z) : transform().position().y;
        if (terrain && ground < terrain->waterLevel + 0.6f)
            clear = false;
        if (clear)
            items.push_back({glm::vec3(p.x, ground, p.z), size, turn});
    }

    // Merged meshes in the object's frame, one per colour.
    gh::Mesh partA;
    gh::Mesh partB;
    const glm::mat4 toLocal = glm::inverse(transform().localToWorldMatrix());
    const auto trunk = gh::Mesh::cylinder(0.22f, 2.4f, 8);
    const auto crown = gh::Mesh::sphere(1.4f, 10, 7);
    const auto rock = gh::Mesh::sphere(1.0f, 9, 6);
    const auto walls = gh::Mesh::box(glm::vec3(1.0f));
    for (const Item& item : items)
    {
        const glm::mat4 place = toLocal * glm::translate(glm::mat4(1.0f), item.position) *
                                glm::rotate(glm::mat4(1.0f), glm::radians(item.turn), glm::vec3(0, 1, 0)) *
                                glm::scale(glm::mat4(1.0f), glm::vec3(item.size));
        if (kind == "trees")
        {
            partB.append(*trunk, place * glm::translate(glm::mat4(1.0f), glm::vec3(0, 1.2f, 0)));
            partA.append(*crown, place * glm::translate(glm::mat4(1.0f), glm::vec3(0, 3.4f, 0)) *
                                     glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.5f, 1.0f)));
        }
        else if (kind == "rocks")
        {
            partA.append(*rock, place * glm::scale(glm::mat4(1.0f), glm::vec3(1.3f, 0.7f, 1.0f)));
        }
        else
        {
            const glm::vec3 body(8.0f, 5.0f + 4.0f * item.turn / 360.0f, 7.0f); // one to three storeys
            partA.append(*walls, place * glm::translate(glm::mat4(1.0f), glm::vec3(0, body.y * 0.5f, 0)) *
                                     glm::scale(glm::mat4(1.0f), body));
            partB.append(*walls, place * glm::translate(glm::mat4(1.0f), glm::vec3(0, body.y + 0.4f, 0)) *
                                     glm::scale(glm::mat4(1.0f), glm::vec3(body.x + 0.6f, 0.8f, body.z + 0.6f)));
        }
        if (!colliders)
            continue;
        gh::SceneObject& solid = scene().createObject("Collider");
        solid.setParent(&object(), false);
        solid.transform().setPosition(item.position);
        solid.transform().setEulerAngles(glm::vec3(0.0f, item.turn, 0.0f));
        if (kind == "trees")
        {
            auto& c = solid.addComponent<gh::CapsuleCollider>();
            c.radius = 0.35f * item.size;
            c.height = 4.0f * item.size;
            c.center = glm::vec3(0.0f, 2.0f * item.size, 0.0f);
        }
        else if (kind == "rocks")
        {
            auto& c = solid.addComponent<gh::SphereCollider>();
            c.radius = 0.9f * item.size;
        }
        else
        {
            auto& c = solid.addComponent<gh::BoxCollider>();
            c.size = glm::vec3(8.0f, 6.0f, 7.0f) * item.size;
            c.center = glm::vec3(0.0f, 3.0f * item.size, 0.0f);
        }
    }
    if (!partA.vertices().empty())
        addPart(object(), "Scatter A", std::make_shared<gh::Mesh>(partA), colorA);
    if (!partB.vertices().empty())
        addPart(object(), "Scatter B", std::make_shared<gh::Mesh>(partB), colorB);
}
