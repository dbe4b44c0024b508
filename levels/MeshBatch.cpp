/*
 * Gathers placed meshes into groups that share a material and both shadow settings, then hands the
 * groups out as child objects or as draw records. add() fills the groups, while build() and
 * addDraws() only read them, so a piece added after either call is not given a group of its own in
 * that result.
 */
#include "levels/MeshBatch.h"

#include "platform/core/Scene.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderFrame.h"

void MeshBatch::add(const gh::Mesh& mesh, const std::shared_ptr<gh::Material>& material, const glm::mat4& transform,
                    bool castShadows, bool receiveShadows)
{
    // Materials match by pointer: two equal but separate materials make two groups. Three pieces
    // of one material, one of them casting no shadows, also end in two groups.
    for (Group& group : m_groups)
        if (group.material == material && group.castShadows == castShadows && group.receiveShadows == receiveShadows)
        {
            group.mesh->append(mesh, transform);
            return;
        }
    auto merged = std::make_shared<gh::Mesh>();
    merged->append(mesh, transform);
    m_groups.push_back({material, castShadows, receiveShadows, std::move(merged)});
}

void MeshBatch::build(gh::SceneObject& parent, const char* name) const
{
    for (const Group& group : m_groups)
    {
        gh::SceneObject& part = parent.scene().createObject(name);
        part.setParent(&parent, false);
        auto& renderer = part.addComponent<gh::MeshRenderer>();
        renderer.mesh = group.mesh;
        renderer.castShadows = group.castShadows;
        renderer.receiveShadows = group.receiveShadows;
        renderer.setSharedMaterial(group.material);
    }
}

void MeshBatch::addDraws(std::vector<gh::MeshDraw>& out) const
{
    for (const Group& g : m_groups)
    {
        gh::MeshDraw d;
        d.mesh = g.mesh;
        // This is the bare pointer, without a share in the group's ownership of the material.
        d.material = g.material.get();
        d.castShadows = g.castShadows;
        d.receiveShadows = g.receiveShadows;
        out.push_back(std::move(d));
    }
}
