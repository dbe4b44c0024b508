#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <vector>

namespace gh
{
class Material;
class Mesh;
struct MeshDraw;
class SceneObject;
} // namespace gh

/// Static scenery gathered into one mesh per material (and shadow setting), so that many placed pieces
/// cost one draw call per material instead of one per piece.
class MeshBatch
{
public:
    /// Adds `mesh` placed by `transform` (in the frame of the object the batch is built under).
    void add(const gh::Mesh& mesh, const std::shared_ptr<gh::Material>& material, const glm::mat4& transform,
             bool castShadows = true, bool receiveShadows = true);
    /// Number of merged meshes (draw calls) the batch holds.
    [[nodiscard]] size_t groupCount() const { return m_groups.size(); }
    /// Makes one child of `parent` per merged mesh, named `name`, drawing it with its material.
    void build(gh::SceneObject& parent, const char* name) const;
    /// Calls `fn(mesh, material, castShadows, receiveShadows)` for each merged mesh, in the order build() makes
    /// their children.
    /// Adds a draw per merged mesh, as the children build() makes would draw them, to `out`.
    void addDraws(std::vector<gh::MeshDraw>& out) const;
    template <typename Fn> void forEachGroup(Fn&& fn) const
    {
        for (const Group& g : m_groups)
            fn(g.mesh, g.material, g.castShadows, g.receiveShadows);
    }

private:
    struct Group
    {
        std::shared_ptr<gh::Material> material;
        bool castShadows;
        bool receiveShadows;
        std::shared_ptr<gh::Mesh> mesh;
    };
    std::vector<Group> m_groups;
};
