#pragma once

#include "platform/physics/Collider.h"

#include <vector>

class btTriangleIndexVertexArray;

namespace gh
{

/// A collider from a triangle mesh (road surfaces, ramps, walls). A concave mesh is static only; with
/// `convex` set, the convex hull of the vertices is used and the collider may be part of a body.
class MeshCollider : public Collider
{
public:
    MeshCollider();
    ~MeshCollider() override;

    static void describe(TypeBuilder<MeshCollider>& t);

    std::vector<glm::vec3> vertices; ///< local coordinates
    std::vector<int> triangles;      ///< three vertex indices per triangle
    bool convex = false;             ///< use the convex hull (may move with a body)

    /// Replaces the mesh (e.g. from a generated road) and rebuilds the shape.
    void setMesh(std::vector<glm::vec3> meshVertices, std::vector<int> meshTriangles);

protected:
    [[nodiscard]] std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& scale) override;
    [[nodiscard]] bool staticOnly() const override { return !convex; }

private:
    std::vector<float> m_scaledVertices;
    std::unique_ptr<btTriangleIndexVertexArray> m_mesh;
};

} // namespace gh
