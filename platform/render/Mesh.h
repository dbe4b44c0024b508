#pragma once

#include "platform/reflect/AssetRegistry.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace gh
{

struct HeightField;

/// One corner of a triangle: position and normal in the mesh's local metres, texture coordinates, and a
/// colour multiplied into the shaded colour (baked ambient occlusion or a tint; white leaves it as is).
struct Vertex
{
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec2 uv{0.0f};
    glm::vec3 color{1.0f};
};

/// Triangles on the CPU; the renderer uploads them lazily and again after `markDirty`. A triangle's
/// corners (a, b, c) are ordered so that cross(b − a, c − a) points out of its front face.
/// Shared as an asset ("primitives/box" …, or a mesh file of ours).
/// A mesh may be filled lazily: its bounds are known at once, its triangles are made when first read (the
/// GPU upload, a collider), so a mesh that is never drawn (headless) costs nothing more.
class Mesh : public Asset
{
public:
    /// Makes the triangles of a lazily filled mesh.
    using Filler = std::function<void(std::vector<Vertex>& vertices, std::vector<std::uint32_t>& indices)>;

    Mesh() = default;
    Mesh(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices);
    /// A mesh whose triangles `filler` makes when they are first read; the bounds are the caller's word.
    Mesh(const glm::vec3& boundsMin, const glm::vec3& boundsMax, Filler filler);
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    [[nodiscard]] const std::vector<Vertex>& vertices() const
    {
        fill();
        return m_vertices;
    }
    [[nodiscard]] const std::vector<std::uint32_t>& indices() const
    {
        fill();
        return m_indices;
    }
    [[nodiscard]] size_t triangleCount() const { return indices().size() / 3; }
    /// Whether the triangles are made (false only for a lazily filled mesh not read yet).
    [[nodiscard]] bool filled() const { return m_filled.load(std::memory_order_acquire); }
    /// Corners of the local bounding box.
    [[nodiscard]] const glm::vec3& boundsMin() const { return m_min; }
    [[nodiscard]] const glm::vec3& boundsMax() const { return m_max; }
    /// Bumped on every change; the renderer compares it with what it uploaded.
    [[nodiscard]] unsigned version() const { return m_version; }

    /// Appends another mesh placed by `transform` (normals follow).
    void append(const Mesh& other, const glm::mat4& transform = glm::mat4(1.0f));
    /// Replaces the triangles.
    void set(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices);

    /// An axis-aligned box centred on the origin; texture coordinates span each face.
    static std::shared_ptr<Mesh> box(const glm::vec3& size = glm::vec3(1.0f));
    /// A capped cylinder along the y axis, centred on the origin.
    static std::shared_ptr<Mesh> cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
    /// A UV sphere centred on the origin.
    static std::shared_ptr<Mesh> sphere(float radius = 0.5f, int segments = 24, int rings = 16);
    /// A flat square facing up (+y), `size` metres on each side, `cells` quads per side;
    /// texture coordinates repeat every `uvTile` metres.
    static std::shared_ptr<Mesh> plane(float size = 10.0f, int cells = 1, float uvTile = 10.0f);
    /// A flat round patch facing up (+y), centred on the origin, as a fan of `segments` triangles;
    /// texture coordinates repeat every `uvTile` metres in x and z.
    static std::shared_ptr<Mesh> disc(float radius, int segments = 48, float uvTile = 8.0f);
    /// Terrain of a height grid (local origin at the grid's corner); textures repeat every `uvTile` metres.
    static std::shared_ptr<Mesh> heightField(const HeightField& field, float uvTile = 8.0f);
    /// A flat ribbon `width` wide along a centre line (local points), facing up; v runs along the line
    /// one unit per `uvLength` metres. `closed` joins the last point to the first.
    static std::shared_ptr<Mesh> roadStrip(const std::vector<glm::vec3>& centre, float width, bool closed,
                                           float uvLength = 8.0f);
    /// A wall `height` high and `thickness` thick standing on a centre line (both faces and the top).
    static std::shared_ptr<Mesh> wallStrip(const std::vector<glm::vec3>& centre, float height, float thickness,
                                           bool closed, float uvLength = 4.0f);

    /// Reads our mesh file: JSON { "positions": [x,y,z,…], "normals": […], "uvs": [u,v,…],
    /// "colors": [r,g,b,…], "indices": […] } (normals, uvs and colours optional). Returns nullptr and sets `error` when
    /// it cannot.
    static std::shared_ptr<Mesh> loadFile(const std::string& path, std::string& error);

private:
    void computeBounds();
    /// Runs the filler if the triangles are still to be made.
    void fill() const
    {
        if (!filled())
            fillNow();
    }
    void fillNow() const;

    mutable std::vector<Vertex> m_vertices;
    mutable std::vector<std::uint32_t> m_indices;
    mutable Filler m_filler;
    mutable std::mutex m_fillMutex;
    mutable std::atomic<bool> m_filled{true};
    glm::vec3 m_min{0.0f};
    glm::vec3 m_max{0.0f};
    unsigned m_version = 1;
};

} // namespace gh
