// A large mesh is drawn in squares: only the squares in view are drawn, and the picture has no holes.
#include "RenderFixture.h"

#include <vector>

namespace
{

// A flat square of ground `side` metres wide about the origin, in `cells` × `cells` quads.
std::shared_ptr<gh::Mesh> ground(float side, int cells)
{
    std::vector<gh::Vertex> vertices;
    std::vector<std::uint32_t> indices;
    const float step = side / static_cast<float>(cells);
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x)
        {
            gh::Vertex v;
            v.position =
                glm::vec3(static_cast<float>(x) * step - side * 0.5f, 0.0f, static_cast<float>(z) * step - side * 0.5f);
            vertices.push_back(v);
        }
    const auto at = [cells](int x, int z) { return static_cast<std::uint32_t>(z * (cells + 1) + x); };
    // Faces up, wound as the renderer's front faces are (see Mesh).
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x)
            indices.insert(indices.end(),
                           {at(x, z), at(x, z + 1), at(x + 1, z), at(x + 1, z), at(x, z + 1), at(x + 1, z + 1)});
    return std::make_shared<gh::Mesh>(std::move(vertices), std::move(indices));
}

TEST_F(RenderFixture, ALargeMeshDrawsOnlyTheSquaresInViewAndLeavesNoHoles)
{
    const std::shared_ptr<gh::Mesh> mesh = ground(800.0f, 64);
    const long all = static_cast<long>(mesh->triangleCount());
    gh::MeshRenderer& r = addBox({0, 0, 0}, glm::vec3(1.0f), {0.1f, 0.9f, 0.2f, 1.0f}, gh::Shading::Unlit);
    r.mesh = mesh;
    r.castShadows = false;
    // From the middle, a little above the ground, looking along it: the ground ahead, out to a hundred metres
    // and more, fills the picture up to a little above its middle.
    addCamera({0, 4, 0}, {0, 0, 50});
    draw();
    EXPECT_GT(renderer->lastTriangleCount(), 0);
    EXPECT_LT(renderer->lastTriangleCount(), all / 2) << "the squares behind and beside the view are left out";
    for (int x = 0; x < size.x; x += size.x / 8)
        for (int y = 0; y < size.y / 2 + 6; y += 6)
        {
            const glm::vec3 c = at(x, y);
            EXPECT_GT(c.g, c.r + 80.0f) << "no ground at " << x << ", " << y;
        }
    // Looking the other way, the other squares are drawn.
    scene().findObject("Camera")->transform().lookAt({0, 0, -50});
    draw();
    EXPECT_GT(renderer->lastTriangleCount(), 0);
    EXPECT_LT(renderer->lastTriangleCount(), all / 2);
    EXPECT_GT(at(size.x / 2, 4).g, at(size.x / 2, 4).r + 80.0f);
}

} // namespace
