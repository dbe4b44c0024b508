/*
 * Builds a road or wall mesh along a centre line and gives it to the MeshRenderer of the same
 * object. awake() calls rebuild(), which takes the line from centreLine(), makes a new mesh from
 * the current fields and replaces the renderer's old one.
 */
#include "platform/render/RoadStrip.h"

#include "platform/core/SceneObject.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

namespace gh
{

void RoadStrip::describe(TypeBuilder<RoadStrip>& t)
{
    t.field("points", &RoadStrip::points)
        .field("path", &RoadStrip::path)
        .field("closed", &RoadStrip::closed)
        .field("width", &RoadStrip::width)
        .field("wallHeight", &RoadStrip::wallHeight)
        .field("uvLength", &RoadStrip::uvLength)
        .field("lift", &RoadStrip::lift)
        .field("material", &RoadStrip::material)
        .check(
            [](RoadStrip& r, LoadContext& ctx)
            {
                if (r.width <= 0.0f)
                    ctx.fail("width must be above 0, got " + std::to_string(r.width));
            });
}

void RoadStrip::awake()
{
    rebuild();
}

std::vector<glm::vec3> RoadStrip::centreLine() const
{
    if (SceneObject* p = path.get())
    {
        std::vector<glm::vec3> line;
        // The mesh is drawn with this object's matrix, so the children's world positions are
        // brought into its local space first.
        for (SceneObject* child : p->children())
            line.push_back(transform().inverseTransformPoint(child->transform().position()));
        return line;
    }
    return points;
}

void RoadStrip::rebuild()
{
    std::vector<glm::vec3> line = centreLine();
    std::shared_ptr<Mesh> mesh;
    // A wall height above 0 chooses the wall; lift is then not used.
    if (wallHeight > 0.0f)
        mesh = Mesh::wallStrip(line, wallHeight, width, closed, uvLength);
    else
    {
        // Raises the local copy only, so rebuilding again does not lift the road twice.
        for (glm::vec3& p : line)
            p.y += lift;
        mesh = Mesh::roadStrip(line, width, closed, uvLength);
    }
    auto* renderer = object().getComponent<MeshRenderer>();
    if (!renderer)
        renderer = &object().addComponent<MeshRenderer>();
    renderer->mesh = std::move(mesh);
    // Without a material of its own, the strip leaves the renderer's as it is.
    if (material)
        renderer->setSharedMaterial(material);
}

} // namespace gh
