/*
 * Builds and changes triangle lists on the CPU: primitives, terrain, strips along a centre line,
 * and meshes read from a file. The shape builders gather local vertex and index arrays and hand
 * them to the Mesh constructor, which works out the bounding box; plane goes through heightField
 * and append instead. Roads and walls share one walk along the centre line, which supplies mitred
 * side vectors and running texture distance. A lazily filled mesh keeps its filler until the first
 * read, so set and append fill it before they touch its arrays, then bump the version that tells a
 * renderer to upload again.
 */
#include "platform/render/Mesh.h"

#include "platform/core/HeightField.h"
#include "platform/render/MeshFile.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace gh
{

namespace
{
using Vertices = std::vector<Vertex>;
using Indices = std::vector<std::uint32_t>;

// Adds the quad a, b, c, d (triangles a-b-c and a-c-d, front where cross(b − a, c − a) points).
void addQuad(Vertices& v, Indices& idx, const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d)
{
    // Taken before the insert, so the new indices start at the first new corner: with 4 vertices
    // present they are 4, 5, 6 and 4, 6, 7.
    const auto base = static_cast<std::uint32_t>(v.size());
    v.insert(v.end(), {a, b, c, d});
    idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// Direction across a centre line at point k: right of the travel direction, horizontal, with the miter
// lengthened so that both neighbouring segments keep their width.
glm::vec3 acrossAt(const std::vector<glm::vec3>& c, size_t k, bool closed)
{
    // Travel along +z gives +x as right, since cross(up, z) = x. Slopes are flattened first, so
    // the result is horizontal however steep the line is.
    const size_t n = c.size();
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    auto segmentRight = [&](size_t from, size_t to)
    {
        glm::vec3 d = c[to] - c[from];
        d.y = 0.0f;
        const float len = glm::length(d);
        // Coincident or vertically stacked points have no horizontal direction; a fixed +x avoids
        // dividing by zero.
        return len > 1e-6f ? glm::cross(up, d / len) : glm::vec3(1.0f, 0.0f, 0.0f);
    };
    const bool hasPrev = closed || k > 0;
    const bool hasNext = closed || k + 1 < n;
    // Adding n before subtracting 1 keeps the unsigned index from wrapping below zero at k = 0. An
    // open line's end has one neighbour, so both sides use that segment and the end is cut square.
    const glm::vec3 before = hasPrev ? segmentRight((k + n - 1) % n, k) : segmentRight(k, (k + 1) % n);
    const glm::vec3 after = hasNext ? segmentRight(k, (k + 1) % n) : before;
    glm::vec3 mid = before + after;
    const float len = glm::length(mid);
    // The two sides cancel when the line doubles back on itself, leaving no usable middle
    // direction.
    if (len < 1e-4f)
        return after;
    mid /= len;
    // The dot product is the cosine of half the turn. A 90° bend gives 0.707 and a vector 1.414
    // long; the 0.5 floor limits the length to 2, reached at a 120° turn, so sharper bends do not
    // shoot out into long spikes.
    return mid / std::max(0.5f, glm::dot(mid, after));
}

/// One segment of a strip along a centre line: the points at its ends, their across vectors, and the
/// distance along the line at each end in texture lengths.
struct StripSegment
{
    glm::vec3 from, to;
    // Not unit vectors: the miter makes them up to 2 long, so anything using them as normals has
    // to normalise them.
    glm::vec3 acrossFrom, acrossTo;
    float alongFrom, alongTo;
};

/// Calls `fn` with each segment of the line through `centre` (closing it when `closed`); `tile` is the
/// length one texture repeat covers.
template <typename Fn> void forEachSegment(const std::vector<glm::vec3>& centre, bool closed, float tile, Fn&& fn)
{
    // Needs at least two points: on an empty line the unsigned n - 1 would wrap to a huge count.
    // The callers return early for shorter lines.
    const size_t n = centre.size();
    const size_t segments = closed ? n : n - 1;
    float along = 0.0f;
    for (size_t k0 = 0; k0 < segments; ++k0)
    {
        const size_t k1 = (k0 + 1) % n;
        const float start = along;
        // Measured in 3D, so slopes count at full length. With points 10 m apart and a tile of 8,
        // the first segment runs from 0 to 1.25 and the second from 1.25 to 2.5. On a closed line
        // the last segment ends at the full length, not back at 0, so the pattern joins up only if
        // the length is a whole number of tiles.
        along += glm::distance(centre[k0], centre[k1]);
        fn(StripSegment{centre[k0], centre[k1], acrossAt(centre, k0, closed), acrossAt(centre, k1, closed),
                        start / tile, along / tile});
    }
}

} // namespace

Mesh::Mesh(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices)
    : m_vertices(std::move(vertices)), m_indices(std::move(indices))
{
    computeBounds();
}

// The box is not recomputed after the fill, so the caller's bounds must already enclose what the
// filler will make. The filler must be callable, because the first read invokes it.
Mesh::Mesh(const glm::vec3& boundsMin, const glm::vec3& boundsMax, Filler filler)
    : m_filler(std::move(filler)), m_filled(false), m_min(boundsMin), m_max(boundsMax)
{
}

void Mesh::fillNow() const
{
    // Several threads may find the mesh unfilled at once; the first runs the filler while the
    // others wait, then leave at the second check. The mutex is not recursive, so a filler must
    // not read the triangles of the mesh it is filling.
    std::lock_guard lock(m_fillMutex);
    if (filled())
        return;
    m_filler(m_vertices, m_indices);
    // Frees whatever the filler captured, as it runs once.
    m_filler = nullptr;
    // Stored last, and with release order: a reader that sees true through the acquire load in
    // filled() also sees the finished arrays, without taking the lock.
    m_filled.store(true, std::memory_order_release);
}

void Mesh::set(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices)
{
    // A pending filler has to run first even though its result is replaced; otherwise the next
    // read would run it over the new triangles. Only filling takes the mutex, so callers must not
    // change a mesh while another thread reads it.
    fill();
    m_vertices = std::move(vertices);
    m_indices = std::move(indices);
    computeBounds();
    ++m_version;
}

void Mesh::append(const Mesh& other, const glm::mat4& transform)
{
    fill();
    other.fill();
    const auto base = static_cast<std::uint32_t>(m_vertices.size());
    // The inverse transpose keeps normals perpendicular under uneven scaling: stretching x by 2
    // turns the direction (1, 1, 0) into (0.5, 1, 0). The transform must be invertible.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    // A mirroring transform turns the triangles inside out; swap two corners to keep their fronts.
    const bool mirrored = glm::determinant(glm::mat3(transform)) < 0.0f;
    // The box grows by the appended corners only: merging many pieces stays linear in their size.
    if (m_vertices.empty() && !other.m_vertices.empty())
        m_min = m_max = glm::vec3(transform * glm::vec4(other.m_vertices.front().position, 1.0f));
    for (const Vertex& v : other.m_vertices)
    {
        const glm::vec3 p(transform * glm::vec4(v.position, 1.0f));
        m_min = glm::min(m_min, p);
        m_max = glm::max(m_max, p);
        m_vertices.push_back({p, glm::normalize(normalMatrix * v.normal), v.uv, v.color});
    }
    // Indices left over after the last full triple are dropped. With base 10, triangle 0, 1, 2
    // becomes 10, 11, 12, or 10, 12, 11 when mirrored.
    for (size_t i = 0; i + 2 < other.m_indices.size(); i += 3)
    {
        const std::uint32_t a = other.m_indices[i], b = other.m_indices[i + 1], c = other.m_indices[i + 2];
        m_indices.insert(m_indices.end(), {base + a, base + (mirrored ? c : b), base + (mirrored ? b : c)});
    }
    ++m_version;
}

void Mesh::computeBounds()
{
    if (m_vertices.empty())
    {
        m_min = m_max = glm::vec3(0.0f);
        return;
    }
    // Starts from a real vertex rather than zero, so a mesh lying away from the origin does not
    // get a box stretched to reach it.
    m_min = m_max = m_vertices.front().position;
    for (const Vertex& v : m_vertices)
    {
        m_min = glm::min(m_min, v.position);
        m_max = glm::max(m_max, v.position);
    }
}

std::shared_ptr<Mesh> Mesh::box(const glm::vec3& size)
{
    const glm::vec3 h = size * 0.5f;
    Vertices v;
    Indices idx;
    // Each face: outward normal n and two in-face axes with cross(u, w) = n; w points up on the sides.
    struct Face
    {
        glm::vec3 n, u, w;
    };
    const Face faces[] = {{{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                          {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
                          {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}};
    // Each face gets four vertices of its own, 24 in total, because a corner shared by three faces
    // needs three normals. For size (2, 4, 6) the +x face has c = (1, 0, 0), u = (0, 0, -3) and w
    // = (0, 2, 0), giving corners (1, ±2, ±3).
    for (const Face& f : faces)
    {
        const glm::vec3 c = f.n * h;
        const glm::vec3 u = f.u * h;
        const glm::vec3 w = f.w * h;
        // Seen from outside in our left-handed world, +u runs to the left, so u is mirrored in the texture.
        addQuad(v, idx, {c - u - w, f.n, {1, 0}}, {c - u + w, f.n, {1, 1}}, {c + u + w, f.n, {0, 1}},
                {c + u - w, f.n, {0, 0}});
    }
    // addQuad orders a-b-c with cross(b − a, c − a) = cross(w, u) here; flip each triangle to face out.
    for (size_t i = 0; i < idx.size(); i += 3)
        std::swap(idx[i + 1], idx[i + 2]);
    return std::make_shared<Mesh>(std::move(v), std::move(idx));
}

std::shared_ptr<Mesh> Mesh::cylinder(float radius, float height, int segments)
{
    // Fewer than three sides would enclose no volume.
    segments = std::max(3, segments);
    const float h = height * 0.5f;
    Vertices v;
    Indices idx;
    // Neighbouring quads repeat their common edge with the same radial normal, so the side shades
    // as round. The last quad ends at u = 1 instead of returning to 0, which would squeeze the
    // whole texture backwards into it.
    for (int i = 0; i < segments; ++i)
    {
        const float a0 = glm::two_pi<float>() * i / segments;
        const float a1 = glm::two_pi<float>() * (i + 1) / segments;
        const glm::vec3 n0(std::cos(a0), 0, std::sin(a0));
        const glm::vec3 n1(std::cos(a1), 0, std::sin(a1));
        const float u0 = static_cast<float>(i) / segments;
        const float u1 = static_cast<float>(i + 1) / segments;
        addQuad(v, idx, {n0 * radius + glm::vec3(0, -h, 0), n0, {u0, 0}},
                {n0 * radius + glm::vec3(0, h, 0), n0, {u0, 1}}, {n1 * radius + glm::vec3(0, h, 0), n1, {u1, 1}},
                {n1 * radius + glm::vec3(0, -h, 0), n1, {u1, 0}});
    }
    // Caps: a fan around the centre; texture coordinates map the disc onto the unit square.
    for (int side = 0; side < 2; ++side)
    {
        const float y = side == 0 ? h : -h;
        const glm::vec3 n(0, side == 0 ? 1.0f : -1.0f, 0);
        // Caps need their own vertices because their normals point along y, unlike those of the
        // side.
        const auto centre = static_cast<std::uint32_t>(v.size());
        v.push_back({{0, y, 0}, n, {0.5f, 0.5f}});
        // The first rim point is repeated at the end, so p1 below needs no wrap-around.
        for (int i = 0; i <= segments; ++i)
        {
            const float a = glm::two_pi<float>() * i / segments;
            v.push_back({{radius * std::cos(a), y, radius * std::sin(a)},
                         n,
                         {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)}});
        }
        for (int i = 0; i < segments; ++i)
        {
            const std::uint32_t p0 = centre + 1 + i, p1 = centre + 2 + i;
            // The angle runs from +x towards +z, so centre, p1, p0 faces up; the bottom cap
            // reverses the order to face down.
            if (side == 0)
                idx.insert(idx.end(), {centre, p1, p0});
            else
                idx.insert(idx.end(), {centre, p0, p1});
        }
    }
    return std::make_shared<Mesh>(std::move(v), std::move(idx));
}

std::shared_ptr<Mesh> Mesh::sphere(float radius, int segments, int rings)
{
    segments = std::max(3, segments);
    // With a single ring both pole tests below would skip their triangle and the sphere would be
    // empty.
    rings = std::max(2, rings);
    Vertices v;
    Indices idx;
    for (int j = 0; j <= rings; ++j)
    {
        const float phi = glm::pi<float>() * j / rings;
        // The seam column is stored twice, with u = 0 and u = 1, which is why a row holds segments
        // + 1 vertices.
        for (int i = 0; i <= segments; ++i)
        {
            const float theta = glm::two_pi<float>() * i / segments;
            const glm::vec3 n(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
            v.push_back({n * radius, n, {static_cast<float>(i) / segments, 1.0f - static_cast<float>(j) / rings}});
        }
    }
    const int row = segments + 1;
    for (int j = 0; j < rings; ++j)
        for (int i = 0; i < segments; ++i)
        {
            // Row j is above row j + 1, as the cylinder's top ring is above its bottom ring.
            const auto top0 = static_cast<std::uint32_t>(j * row + i), top1 = top0 + 1;
            const auto bot0 = static_cast<std::uint32_t>((j + 1) * row + i), bot1 = bot0 + 1;
            // In the last ring both lower corners lie on the pole, so this triangle would have no
            // area.
            if (j + 1 < rings)
                idx.insert(idx.end(), {bot0, top0, bot1});
            // Likewise the upper corners meet at the pole in the first ring. The defaults of 24
            // segments and 16 rings give 2 × 24 × 15 = 720 triangles.
            if (j > 0)
                idx.insert(idx.end(), {top0, top1, bot1});
        }
    return std::make_shared<Mesh>(std::move(v), std::move(idx));
}

std::shared_ptr<Mesh> Mesh::plane(float size, int cells, float uvTile)
{
    HeightField flat;
    cells = std::max(1, cells);
    // Grid points outnumber cells by one per side: one cell of a 10 m plane needs 2 × 2 heights,
    // 10 m apart.
    flat.columns = flat.rows = cells + 1;
    flat.cellSize = size / cells;
    flat.heights.assign(static_cast<size_t>(flat.columns) * flat.rows, 0.0f);
    auto mesh = heightField(flat, uvTile);
    // Centre it on the origin.
    Mesh centred;
    // The matrix is listed column by column, so the last four values are the shift by half the
    // size. Texture coordinates were set before it and still start from the plane's corner.
    centred.append(*mesh, glm::mat4(1.0f, 0, 0, 0, 0, 1.0f, 0, 0, 0, 0, 1.0f, 0, -size * 0.5f, 0, -size * 0.5f, 1.0f));
    // Mesh cannot be copied, so the arrays are copied into a new one, which computes its bounds
    // afresh.
    return std::make_shared<Mesh>(centred.vertices(), centred.indices());
}

std::shared_ptr<Mesh> Mesh::disc(float radius, int segments, float uvTile)
{
    segments = std::max(3, segments);
    const float tile = uvTile > 0.0f ? uvTile : 1.0f;
    const glm::vec3 up(0, 1, 0);
    Vertices v{{glm::vec3(0.0f), up, glm::vec2(0.0f)}};
    Indices idx;
    // Rim point i is vertex i + 1. Texture coordinates come from position rather than angle, so
    // there is no seam to duplicate and the last triangle wraps to vertex 1: with 48 segments it
    // is 0, 1, 48.
    for (int i = 0; i < segments; ++i)
    {
        const float a = glm::two_pi<float>() * i / segments;
        const glm::vec3 p(radius * std::cos(a), 0.0f, radius * std::sin(a));
        v.push_back({p, up, glm::vec2(p.x, p.z) / tile});
        // The centre, the next rim point, this one: the front faces up.
        idx.insert(idx.end(),
                   {0u, static_cast<std::uint32_t>((i + 1) % segments + 1), static_cast<std::uint32_t>(i + 1)});
    }
    return std::make_shared<Mesh>(std::move(v), std::move(idx));
}

std::shared_ptr<Mesh> Mesh::heightField(const HeightField& field, float uvTile)
{
    Vertices v;
    Indices idx;
    // A grid without a full cell, or with fewer heights than its dimensions claim, yields an empty
    // mesh rather than an error.
    if (field.columns < 2 || field.rows < 2 || field.heights.size() < static_cast<size_t>(field.columns) * field.rows)
        return std::make_shared<Mesh>();
    const float cell = field.cellSize;
    const float tile = uvTile > 0.0f ? uvTile : 1.0f;
    v.reserve(static_cast<size_t>(field.columns) * field.rows);
    for (int k = 0; k < field.rows; ++k)
        for (int i = 0; i < field.columns; ++i)
        {
            // Slope across both neighbours, which makes normals vary smoothly between cells. On
            // the border this asks at() for points one step outside the grid, so at() must accept
            // them; cellSize must not be zero.
            const float dx = (field.at(i + 1, k) - field.at(i - 1, k)) / (2.0f * cell);
            const float dz = (field.at(i, k + 1) - field.at(i, k - 1)) / (2.0f * cell);
            const glm::vec3 p(i * cell, field.at(i, k), k * cell);
            // A rise of 1 m per metre along x gives (-1, 1, 0), normalised to about (-0.71, 0.71,
            // 0).
            v.push_back({p, glm::normalize(glm::vec3(-dx, 1.0f, -dz)), {p.x / tile, p.z / tile}});
        }
    idx.reserve(static_cast<size_t>(field.columns - 1) * (field.rows - 1) * 6);
    for (int k = 0; k + 1 < field.rows; ++k)
        for (int i = 0; i + 1 < field.columns; ++i)
        {
            const auto p00 = static_cast<std::uint32_t>(k * field.columns + i);
            const std::uint32_t p10 = p00 + 1;
            const auto p01 = static_cast<std::uint32_t>((k + 1) * field.columns + i);
            const std::uint32_t p11 = p01 + 1;
            // Going along z before x makes both triangles face up.
            idx.insert(idx.end(), {p00, p01, p11, p00, p11, p10});
        }
    return std::make_shared<Mesh>(std::move(v), std::move(idx));
}

std::shared_ptr<Mesh> Mesh::roadStrip(const std::vector<glm::vec3>& centre, float width, bool closed, float uvLength)
{
    Vertices v;
    Indices idx;
    if (centre.size() < 2)
        return std::make_shared<Mesh>();
    const float half = width * 0.5f;
    const glm::vec3 up(0, 1, 0);
    // Neighbouring segments compute the same across vector at their common point, so their edges
    // meet without a gap. The across vectors are horizontal: the ribbon climbs with the line but
    // does not bank, and its normals stay straight up even on slopes.
    forEachSegment(centre, closed, uvLength > 0.0f ? uvLength : 1.0f,
                   [&](const StripSegment& g)
                   {
                       const glm::vec3 r0 = g.acrossFrom * half, r1 = g.acrossTo * half;
                       const float v0 = g.alongFrom, v1 = g.alongTo;
                       addQuad(v, idx, {g.from - r0, up, {0, v0}}, {g.to - r1, up, {0, v1}}, {g.to + r1, up, {1, v1}},
                               {g.from + r0, up, {1, v0}});
                   });
    return std::make_shared<Mesh>(std::move(v), std::move(idx));
}

std::shared_ptr<Mesh> Mesh::wallStrip(const std::vector<glm::vec3>& centre, float height, float thickness, bool closed,
                                      float uvLength)
{
    Vertices v;
    Indices idx;
    if (centre.size() < 2)
        return std::make_shared<Mesh>();
    const float half = thickness * 0.5f;
    const float tile = uvLength > 0.0f ? uvLength : 1.0f;
    const glm::vec3 up(0, 1, 0);
    const glm::vec3 lift(0, height, 0);
    // Side textures keep their proportions by using the same tile for height as for length: a wall
    // 1 m high with a tile of 4 m shows a quarter of the texture.
    const float top = height / tile;
    forEachSegment(centre, closed, tile,
                   [&](const StripSegment& g)
                   {
                       // At a bend this is the middle direction of the two segments, so light runs
                       // smoothly round the corner.
                       const glm::vec3 n0 = glm::normalize(g.acrossFrom), n1 = glm::normalize(g.acrossTo);
                       const float u0 = g.alongFrom, u1 = g.alongTo;
                       const glm::vec3 r0 = g.from + g.acrossFrom * half, r1 = g.to + g.acrossTo * half;
                       const glm::vec3 l0 = g.from - g.acrossFrom * half, l1 = g.to - g.acrossTo * half;
                       addQuad(v, idx, {r0, n0, {u0, 0}}, {r0 + lift, n0, {u0, top}}, {r1 + lift, n1, {u1, top}},
                               {r1, n1, {u1, 0}});
                       // The left face is walked from the far end back, which turns its front away
                       // from the right face.
                       addQuad(v, idx, {l1, -n1, {u1, 0}}, {l1 + lift, -n1, {u1, top}}, {l0 + lift, -n0, {u0, top}},
                               {l0, -n0, {u0, 0}});
                       // The top spans the texture once across, whatever the thickness. There is
                       // no underside, and an open wall has no end faces.
                       addQuad(v, idx, {l0 + lift, up, {u0, 0}}, {l1 + lift, up, {u1, 0}}, {r1 + lift, up, {u1, 1}},
                               {r0 + lift, up, {u0, 1}});
                   });
    return std::make_shared<Mesh>(std::move(v), std::move(idx));
}

std::shared_ptr<Mesh> Mesh::loadFile(const std::string& path, std::string& error)
{
    MeshFile file;
    if (!MeshFile::read(path, file, error))
        return nullptr;
    const std::vector<float>&positions = file.positions, &normals = file.normals, &uvs = file.uvs,
          &colors = file.colors;
    // Three floats make a vertex. Optional arrays that are present are read for this whole count,
    // so they must be as long as the positions require, and each index must be below it.
    const size_t count = positions.size() / 3;
    Indices idx(file.indices.begin(), file.indices.end());
    Vertices v(count);
    for (size_t i = 0; i < count; ++i)
    {
        v[i].position = {positions[3 * i], positions[3 * i + 1], positions[3 * i + 2]};
        // Without texture coordinates or colours the Vertex defaults remain: (0, 0) and white.
        if (!uvs.empty())
            v[i].uv = {uvs[2 * i], uvs[2 * i + 1]};
        if (!colors.empty())
            v[i].color = {colors[3 * i], colors[3 * i + 1], colors[3 * i + 2]};
    }
    if (!normals.empty())
        for (size_t i = 0; i < count; ++i)
            v[i].normal = glm::normalize(glm::vec3(normals[3 * i], normals[3 * i + 1], normals[3 * i + 2]));
    else
    {
        // Flat-ish normals from the triangles that share each corner.
        for (auto& vert : v)
            vert.normal = glm::vec3(0.0f);
        // The sums start from zero because Vertex defaults to an up normal, which would tilt them.
        // The cross product is left unnormalised: its length is twice the triangle's area, so
        // large triangles weigh more. Legs of 2 m at a right angle count 4, legs of 1 m count 1.
        for (size_t t = 0; t + 2 < idx.size(); t += 3)
        {
            const glm::vec3 fn =
                glm::cross(v[idx[t + 1]].position - v[idx[t]].position, v[idx[t + 2]].position - v[idx[t]].position);
            for (int c = 0; c < 3; ++c)
                v[idx[t + c]].normal += fn;
        }
        // A vertex in no triangle, or one whose triangles cancel out, has a zero sum that cannot
        // be normalised; it gets up instead.
        for (auto& vert : v)
            vert.normal = glm::length(vert.normal) > 0.0f ? glm::normalize(vert.normal) : glm::vec3(0, 1, 0);
    }
    return std::make_shared<Mesh>(std::move(v), std::move(idx));
}

} // namespace gh
