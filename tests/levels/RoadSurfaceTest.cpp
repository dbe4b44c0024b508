// Every road of every level, as the level loads for real: clear of the water and on top of the ground
// across its whole width, and where roads meet, one surface without two ribbons fighting over a spot.
#include "WorldScene.h"
#include "gameplay/Coin.h"
#include "gameplay/CoinsSpawn.h"
#include "gameplay/ConstructionSite.h"
#include "gameplay/DestroyRateBox.h"
#include "gameplay/DestroySign.h"
#include "gameplay/GasStationBox.h"
#include "gameplay/SpawnCoins.h"
#include "levels/RoadBuilder.h"
#include "levels/TerrainGenerator.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace
{

constexpr float kWaterClearance = 0.3f;   // metres a road surface keeps above any water under it
constexpr float kGroundTolerance = 0.05f; // metres of ground allowed above a road surface (no poking through)
constexpr float kFightGap = 0.02f;        // surfaces closer than this over one spot flicker in the depth test

std::string at(const glm::vec3& p)
{
    char text[64];
    std::snprintf(text, sizeof text, "(%.1f, %.2f, %.1f)", p.x, p.y, p.z);
    return text;
}

/// The level scenes of the build list, each loaded as the game loads it, with every type the game has.
struct LevelScenes : WorldScene
{
    gh::Scene& load(const std::string& name)
    {
        engine.scenes().loadSceneNow(name);
        return engine.activeScene();
    }
};

/// A body of water: its footprint in the ground plane and the height of its surface.
struct Water
{
    glm::vec2 centre{0.0f};
    glm::vec2 halfSize{0.0f}; ///< a rectangle when radius is 0
    float radius = 0.0f;      ///< a round lake bed
    float surface = 0.0f;
    std::string name;

    [[nodiscard]] bool covers(float x, float z) const
    {
        const glm::vec2 d(x - centre.x, z - centre.y);
        if (radius > 0.0f)
            return glm::length(d) < radius;
        return std::abs(d.x) < halfSize.x && std::abs(d.y) < halfSize.y;
    }
};

/// The water of a scene: every drawn object tagged "Water" (the box its mesh fills) and the lake beds the
/// terrain carves below its water level.
std::vector<Water> watersOf(const gh::Scene& scene)
{
    std::vector<Water> out;
    for (const auto& object : scene.objects())
    {
        auto* renderer = object->getComponent<gh::MeshRenderer>();
        if (object->tag() != "Water" || !object->activeInHierarchy() || !renderer || !renderer->mesh)
            continue;
        glm::vec3 lo(1e30f), hi(-1e30f);
        const glm::mat4 toWorld = object->transform().localToWorldMatrix();
        for (int corner = 0; corner < 8; ++corner)
        {
            const glm::vec3 local((corner & 1 ? renderer->mesh->boundsMax() : renderer->mesh->boundsMin()).x,
                                  (corner & 2 ? renderer->mesh->boundsMax() : renderer->mesh->boundsMin()).y,
                                  (corner & 4 ? renderer->mesh->boundsMax() : renderer->mesh->boundsMin()).z);
            const glm::vec3 world(toWorld * glm::vec4(local, 1.0f));
            lo = glm::min(lo, world);
            hi = glm::max(hi, world);
        }
        out.push_back({{(lo.x + hi.x) * 0.5f, (lo.z + hi.z) * 0.5f},
                       {(hi.x - lo.x) * 0.5f, (hi.z - lo.z) * 0.5f},
                       0.0f,
                       hi.y,
                       "'" + object->name() + "'"});
    }
    if (auto* terrain = scene.findComponent<TerrainGenerator>(true))
        for (const glm::vec4& lake : terrain->lakes)
            out.push_back(
                {{lake.x, lake.y}, {}, lake.z, terrain->waterLevel, "the lake at " + at({lake.x, 0, lake.y})});
    return out;
}

/// What is wrong with one road's surface: points of its centre line or edges under water or in the ground.
std::vector<std::string> surfaceProblems(const RoadBuilder& road, const std::vector<Water>& waters,
                                         TerrainGenerator* terrain)
{
    std::vector<std::string> out;
    const std::vector<glm::vec3>& line = road.laidLine();
    const size_t n = line.size();
    for (size_t i = 0; i < n; ++i)
    {
        const glm::vec3& prev = line[i == 0 ? (road.closed ? n - 1 : 0) : i - 1];
        const glm::vec3& next = line[i + 1 == n ? (road.closed ? 0 : n - 1) : i + 1];
        glm::vec3 dir = next - prev;
        dir.y = 0.0f;
        dir = glm::length(dir) > 1e-5f ? glm::normalize(dir) : glm::vec3(0, 0, 1);
        const glm::vec3 right(dir.z, 0.0f, -dir.x);
        const std::pair<float, const char*> across[] = {{-0.5f, "left edge"}, {0.0f, "centre"}, {0.5f, "right edge"}};
        for (const auto& [side, where] : across)
        {
            // The ribbon is level across, at its centre line's height.
            const glm::vec3 p = line[i] + right * (side * road.width);
            for (const Water& water : waters)
                if (water.covers(p.x, p.z) && p.y < water.surface + kWaterClearance)
                    out.push_back(std::string(where) + " " + at(p) + " lies " + std::to_string(p.y - water.surface) +
                                  " m over the water of " + water.name + " (at least " +
                                  std::to_string(kWaterClearance) + " wanted)");
            if (terrain)
                if (const float ground = terrain->heightAt(p.x, p.z); ground > p.y + kGroundTolerance)
                    out.push_back(std::string(where) + " " + at(p) + " lies " + std::to_string(ground - p.y) +
                                  " m inside the ground");
        }
    }
    return out;
}

TEST_F(LevelScenes, EveryRoadLiesAboveTheWaterAndOnTheGround)
{
    int roads = 0;
    for (const std::string& name : reader->buildList())
    {
        gh::Scene& scene = load(name);
        const std::vector<Water> waters = watersOf(scene);
        TerrainGenerator* terrain = scene.findComponent<TerrainGenerator>(true);
        for (const auto& object : scene.objects())
        {
            const auto* road = object->getComponent<RoadBuilder>();
            if (!road || !object->activeInHierarchy())
                continue;
            ++roads;
            EXPECT_FALSE(road->laidLine().empty()) << name << ": road '" << object->name() << "' was not laid";
            const std::vector<std::string> problems = surfaceProblems(*road, waters, terrain);
            if (problems.empty())
                continue;
            std::string shown;
            for (size_t i = 0; i < std::min<size_t>(problems.size(), 5); ++i)
                shown += "\n  " + problems[i];
            ADD_FAILURE() << name << ": road '" << object->name() << "': " << problems.size()
                          << " points of its surface are wrong, the first:" << shown;
        }
    }
    EXPECT_GE(roads, 10) << "the levels' roads were not found";
}

/// A drawn road surface in world metres: a road's ribbon or a junction patch, with its triangles filed
/// by the 10 m squares of the ground plane their bounds touch.
struct Surface
{
    std::string name;
    std::vector<std::array<glm::vec3, 3>> triangles;
    std::map<std::pair<int, int>, std::vector<size_t>> squares;

    static std::pair<int, int> square(float x, float z)
    {
        return {static_cast<int>(std::floor(x / 10.0f)), static_cast<int>(std::floor(z / 10.0f))};
    }

    Surface(std::string label, const gh::SceneObject& object) : name(std::move(label))
    {
        const auto* renderer = object.getComponent<gh::MeshRenderer>();
        if (!renderer || !renderer->mesh)
            return;
        const glm::mat4 toWorld = object.transform().localToWorldMatrix();
        const auto& v = renderer->mesh->vertices();
        const auto& idx = renderer->mesh->indices();
        for (size_t t = 0; t + 2 < idx.size(); t += 3)
        {
            std::array<glm::vec3, 3> tri;
            for (int c = 0; c < 3; ++c)
                tri[c] = glm::vec3(toWorld * glm::vec4(v[idx[t + c]].position, 1.0f));
            const auto [x0, z0] =
                square(std::min({tri[0].x, tri[1].x, tri[2].x}), std::min({tri[0].z, tri[1].z, tri[2].z}));
            const auto [x1, z1] =
                square(std::max({tri[0].x, tri[1].x, tri[2].x}), std::max({tri[0].z, tri[1].z, tri[2].z}));
            for (int x = x0; x <= x1; ++x)
                for (int z = z0; z <= z1; ++z)
                    squares[{x, z}].push_back(triangles.size());
            triangles.push_back(tri);
        }
    }

    /// The height of the surface well inside one of its triangles over (x, z), if any.
    [[nodiscard]] std::vector<float> heightsAt(float x, float z) const
    {
        std::vector<float> out;
        const auto it = squares.find(square(x, z));
        if (it == squares.end())
            return out;
        for (size_t t : it->second)
        {
            const auto& [a, b, c] = triangles[t];
            const float det = (b.z - c.z) * (a.x - c.x) + (c.x - b.x) * (a.z - c.z);
            if (std::abs(det) < 1e-6f)
                continue;
            const float u = ((b.z - c.z) * (x - c.x) + (c.x - b.x) * (z - c.z)) / det;
            const float v = ((c.z - a.z) * (x - c.x) + (a.x - c.x) * (z - c.z)) / det;
            const float w = 1.0f - u - v;
            if (u > 0.01f && v > 0.01f && w > 0.01f)
                out.push_back(u * a.y + v * b.y + w * c.y);
        }
        return out;
    }
};

/// Road surfaces of different roads (or a road and a patch) that cover one spot at nearly one height.
std::vector<std::string> fights(const std::vector<Surface>& surfaces)
{
    std::vector<std::string> out;
    for (size_t i = 0; i < surfaces.size(); ++i)
        for (const auto& tri : surfaces[i].triangles)
            for (const glm::vec3 weights : {glm::vec3(1.0f / 3.0f), glm::vec3(0.6f, 0.2f, 0.2f),
                                            glm::vec3(0.2f, 0.6f, 0.2f), glm::vec3(0.2f, 0.2f, 0.6f)})
            {
                const glm::vec3 p = tri[0] * weights.x + tri[1] * weights.y + tri[2] * weights.z;
                for (size_t j = i + 1; j < surfaces.size(); ++j)
                    for (float height : surfaces[j].heightsAt(p.x, p.z))
                        if (std::abs(height - p.y) < kFightGap)
                            out.push_back(surfaces[i].name + " and " + surfaces[j].name + " both cover " + at(p));
            }
    return out;
}

TEST_F(LevelScenes, RoadsThatMeetShareOneSurface)
{
    int patches = 0;
    for (const std::string& name : reader->buildList())
    {
        gh::Scene& scene = load(name);
        std::vector<Surface> surfaces;
        for (const auto& object : scene.objects())
            if (object->getComponent<RoadBuilder>() && object->activeInHierarchy())
            {
                surfaces.emplace_back("road '" + object->name() + "'", *object);
                for (const gh::SceneObject* child : object->children())
                    if (child->name() == "Junction")
                    {
                        surfaces.emplace_back("the junction patch of '" + object->name() + "' at " +
                                                  at(child->transform().position()),
                                              *child);
                        ++patches;
                    }
            }
        const std::vector<std::string> problems = fights(surfaces);
        std::string shown;
        for (size_t i = 0; i < std::min<size_t>(problems.size(), 5); ++i)
            shown += "\n  " + problems[i];
        EXPECT_TRUE(problems.empty()) << name << ": " << problems.size()
                                      << " spots where road surfaces overlap:" << shown;
    }
    EXPECT_GE(patches, 1) << "the open world's junction has no patch";
}

/// Remembers the tags of the triggers its object enters.
class TriggerProbe : public gh::Component
{
public:
    std::vector<std::string> entered;
    void onTriggerEnter(gh::SceneObject& other) override { entered.push_back(other.tag()); }
};

TEST_F(LevelScenes, WhatFallsIntoTheOpenWorldsLakeEntersItsWater)
{
    gh::Scene& scene = load("OpenWorld");
    const gh::SceneObject* lake = scene.findObject("Lake");
    ASSERT_NE(lake, nullptr);
    ASSERT_EQ(lake->tag(), "Water");
    auto* terrain = scene.findComponent<TerrainGenerator>(true);
    ASSERT_NE(terrain, nullptr);
    const glm::vec3 middle = lake->transform().position();
    const glm::vec3 halfPlane = lake->transform().lossyScale() * 5.0f; // the plane primitive is 10 m wide
    struct Drop
    {
        glm::vec3 over;
        bool wet;
        const char* what;
    };
    const Drop drops[] = {
        {middle, true, "the middle of the lake"},
        {middle + glm::vec3(-0.6f * halfPlane.x, 0.0f, 0.0f), true, "near its western shore"},
        {middle + glm::vec3(halfPlane.x, 0.0f, halfPlane.z) * 0.97f, false, "the bank under the water plane's corner"},
    };
    for (const Drop& drop : drops)
    {
        SCOPED_TRACE(drop.what);
        gh::SceneObject& crate = scene.createObject("Crate");
        const float ground = terrain->heightAt(drop.over.x, drop.over.z);
        crate.transform().setPosition({drop.over.x, std::max(ground, middle.y) + 3.0f, drop.over.z});
        crate.addComponent<gh::BoxCollider>();
        crate.addComponent<gh::RigidBody>();
        auto& probe = crate.addComponent<TriggerProbe>();
        for (int frame = 0; frame < 150; ++frame)
            engine.runFrame(1.0f / 60.0f);
        const bool wet = std::find(probe.entered.begin(), probe.entered.end(), "Water") != probe.entered.end();
        EXPECT_EQ(wet, drop.wet) << "the crate came to " << at(crate.transform().position()) << " over ground at "
                                 << ground;
        crate.destroy();
        engine.runFrame(1.0f / 60.0f);
    }
}

// Everything the open world asks the player to reach (coins, boxes, gas stations, signs, the rating box and
// the site) stands on dry land gentle enough to drive on, hidden coin groups included.
TEST_F(LevelScenes, EveryOpenWorldPlaceIsOnDryDrivableGround)
{
    gh::Scene& scene = load("OpenWorld");
    auto* terrain = scene.findComponent<TerrainGenerator>(true);
    ASSERT_NE(terrain, nullptr);
    constexpr float kProbe = 4.0f;    // metres either side of a place where the slope is read
    constexpr float kMaxSlope = 0.5f; // rise over run; about 27 degrees
    int places = 0;
    for (const auto& object : scene.objects())
    {
        const gh::SceneObject& o = *object;
        if (!o.getComponent<Coin>() && !o.getComponent<CoinsSpawn>() && !o.getComponent<SpawnCoins>() &&
            !o.getComponent<GasStationBox>() && !o.getComponent<DestroySign>() && !o.getComponent<DestroyRateBox>() &&
            !o.getComponent<ConstructionSite>())
            continue;
        ++places;
        const glm::vec3 p = o.transform().position();
        const float ground = terrain->heightAt(p.x, p.z);
        for (const glm::vec4& lake : terrain->lakes)
        {
            const bool inLake = std::hypot(p.x - lake.x, p.z - lake.y) < lake.z;
            EXPECT_FALSE(inLake && ground < terrain->waterLevel + kWaterClearance)
                << o.name() << " stands in the lake at " << at(p);
        }
        const float dx = terrain->heightAt(p.x + kProbe, p.z) - terrain->heightAt(p.x - kProbe, p.z);
        const float dz = terrain->heightAt(p.x, p.z + kProbe) - terrain->heightAt(p.x, p.z - kProbe);
        const float slope = std::hypot(dx, dz) / (2.0f * kProbe);
        EXPECT_LT(slope, kMaxSlope) << o.name() << " stands on a slope of " << slope << " at " << at(p);
    }
    EXPECT_GT(places, 150) << "the open world's places were not found";
}

} // namespace
