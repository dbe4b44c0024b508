/*
 * Turns a vertex and index list into a Bullet shape: a convex hull, or a triangle mesh with a
 * bounding-volume tree. World scale is multiplied into a copy of the vertices, which the triangle
 * mesh then reads in place, along with the index list.
 */
#include "platform/physics/MeshCollider.h"

#include "platform/reflect/TypeBuilder.h"

#include <btBulletCollisionCommon.h>

namespace gh
{

MeshCollider::MeshCollider() = default;
MeshCollider::~MeshCollider() = default;

void MeshCollider::describe(TypeBuilder<MeshCollider>& t)
{
    t.inherit(Collider::sharedFields())
        .field("vertices", &MeshCollider::vertices)
        .field("triangles", &MeshCollider::triangles)
        .field("convex", &MeshCollider::convex)
        .check(
            [](MeshCollider& c, LoadContext& ctx)
            {
                if (c.triangles.size() % 3 != 0)
                    ctx.fail("triangles must hold three indices per triangle, got " +
                             std::to_string(c.triangles.size()));
                for (int index : c.triangles)
                    if (index < 0 || index >= static_cast<int>(c.vertices.size()))
                        ctx.fail("triangle index " + std::to_string(index) + " is outside the " +
                                 std::to_string(c.vertices.size()) + " vertices");
            });
}

// The load check on indices does not run here, so the caller must pass whole triples that point
// into meshVertices.
void MeshCollider::setMesh(std::vector<glm::vec3> meshVertices, std::vector<int> meshTriangles)
{
    vertices = std::move(meshVertices);
    triangles = std::move(meshTriangles);
    refreshShape();
}

std::unique_ptr<btCollisionShape> MeshCollider::makeShape(const glm::vec3& scale)
{
    m_scaledVertices.clear();
    for (const glm::vec3& v : vertices)
    {
        // The sign of the scale is kept, so a mirrored object gets a mirrored mesh.
        m_scaledVertices.push_back(v.x * scale.x);
        m_scaledVertices.push_back(v.y * scale.y);
        m_scaledVertices.push_back(v.z * scale.z);
    }
    if (convex)
    {
        auto hull = std::make_unique<btConvexHullShape>();
        // Passing false skips the bounds update for each point; recalcLocalAabb() does it once at
        // the end.
        for (size_t i = 0; i + 2 < m_scaledVertices.size(); i += 3)
            hull->addPoint(btVector3(m_scaledVertices[i], m_scaledVertices[i + 1], m_scaledVertices[i + 2]), false);
        hull->recalcLocalAabb();
        return hull;
    }
    const int triangleCount = static_cast<int>(triangles.size() / 3);
    if (triangleCount == 0 || vertices.empty())
        return nullptr;
    // Bullet keeps pointers to both arrays, not copies, which is why the scaled vertices and this
    // descriptor are members. Neither array may be resized while the shape is in use; after
    // changing triangles, call refreshShape().
    m_mesh = std::make_unique<btTriangleIndexVertexArray>(
        triangleCount, triangles.data(), 3 * static_cast<int>(sizeof(int)), static_cast<int>(vertices.size()),
        m_scaledVertices.data(), 3 * static_cast<int>(sizeof(float)));
    return std::make_unique<btBvhTriangleMeshShape>(m_mesh.get(), true);
}

} // namespace gh
