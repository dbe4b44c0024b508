/*
 * Turns drawn meshes into a patch of ground with its own surface type. start() gathers world-space
 * triangles from the object and its descendants and registers them with the scene's
 * GroundOverlays; onDestroy() removes them by the id it returned. Corners are copied once, so
 * moving the object later doesn't move the patch.
 */
#include "platform/vehicles/GroundOverlay.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/GroundOverlays.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

#include <vector>

namespace gh
{

namespace
{
/// Appends the upward-facing triangles `object` and its descendants draw, in world coordinates.
void collect(SceneObject& object, std::vector<glm::vec3>& corners)
{
    if (const MeshRenderer* renderer = object.getComponent<MeshRenderer>(); renderer && renderer->mesh)
    {
        const glm::mat4& toWorld = object.transform().localToWorldMatrix();
        const auto& vertices = renderer->mesh->vertices();
        const auto& indices = renderer->mesh->indices();
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3)
        {
            glm::vec3 p[3];
            for (int k = 0; k < 3; ++k)
                p[k] = glm::vec3(toWorld * glm::vec4(vertices[indices[i + k]].position, 1.0f));
            // The cross product's length is twice the triangle's area, and normal.y divided by it
            // is the cosine of the slope. The 0.7 limit therefore admits slopes up to about 45
            // degrees, and abs() accepts either winding order.
            const glm::vec3 normal = glm::cross(p[1] - p[0], p[2] - p[0]);
            const float area = glm::length(normal);
            if (area < 1e-8f || std::abs(normal.y) < 0.7f * area)
                continue; // walls and slivers carry no wheel
            corners.insert(corners.end(), {p[0], p[1], p[2]});
        }
    }
    for (SceneObject* child : object.children())
        collect(*child, corners);
}
} // namespace

void GroundOverlay::describe(TypeBuilder<GroundOverlay>& t)
{
    t.field("surface", &GroundOverlay::surface);
}

void GroundOverlay::start()
{
    std::vector<glm::vec3> corners;
    collect(object(), corners);
    m_id = scene().extension<GroundOverlays>().add(corners, surface);
}

void GroundOverlay::onDestroy()
{
    // An id of 0 means nothing was registered, as when start() never ran.
    if (m_id != 0)
        if (GroundOverlays* overlays = scene().findExtension<GroundOverlays>())
            overlays->remove(m_id);
    m_id = 0;
}

} // namespace gh
