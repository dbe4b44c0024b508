/*
 * Keeps the GL copies of meshes and textures, made on first use and sent again when the source's
 * version changes. Entries are keyed by the source's address and hold a weak pointer to it, which
 * shows when the source is gone and its address may belong to a new object. upload() sends items
 * ahead of drawing within a byte budget, through the same mesh() and texture() that are used on
 * demand. A changed filter setting reaches a texture the next time texture() is called for it.
 * Calls that create, fill or delete GL objects need the current GL context.
 */
#include "platform/render/internal/GpuCache.h"

#include "platform/render/Gl.h"
#include "platform/render/Mesh.h"
#include "platform/render/MipChain.h"
#include "platform/render/Texture.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <vector>

namespace gh
{

namespace
{
// Every level of the chain, made ahead (flipped for GL, mips filtered), often by the loader thread.
void uploadLevels(const MipChain& chain)
{
    // Fills the texture bound by the caller. The position in the list is the GL mip level, so the
    // chain must start with the full-size picture.
    const auto& levels = chain.levels();
    for (size_t i = 0; i < levels.size(); ++i)
        glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i), GL_RGBA8, levels[i].width, levels[i].height, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, levels[i].rgba.data());
}

// Only the texels of `rect` into the bound texture (a texture without mips, such as the font atlas).
void uploadRect(const Texture& texture, const TexelRect& rect)
{
    // An empty rectangle means that there are no texels to send.
    if (rect.width <= 0 || rect.height <= 0)
        return;
    // Texture rows run from the top; GL's first row is v = 0, the bottom of the picture.
    const int h = texture.height();
    const size_t stride = static_cast<size_t>(texture.width()) * 4;
    const size_t rowBytes = static_cast<size_t>(rect.width) * 4;
    std::vector<std::uint8_t> flipped(rowBytes * rect.height);
    // Copies the rectangle's rows bottom first. With y = 10 and height 4, row 0 takes texture row
    // 13 and row 3 takes row 10.
    for (int row = 0; row < rect.height; ++row)
        std::copy_n(texture.pixels().data() + (rect.y + rect.height - 1 - row) * stride + rect.x * 4, rowBytes,
                    flipped.data() + row * rowBytes);
    // The lower edge is counted from the bottom: in a texture 64 high, y = 10 and height 4 give 64
    // - 10 - 4 = 50, the GL row of texture row 13.
    glTexSubImage2D(GL_TEXTURE_2D, 0, rect.x, h - rect.y - rect.height, rect.width, rect.height, GL_RGBA,
                    GL_UNSIGNED_BYTE, flipped.data());
}
} // namespace

GpuCache::~GpuCache()
{
    for (auto& [key, m] : m_meshes)
    {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [key, t] : m_textures)
        glDeleteTextures(1, &t.id);
    if (m_white)
        glDeleteTextures(1, &m_white);
}

// Returns the GL copy of the mesh, sending it first if it is new or has changed. The reference
// points into the cache, and collect() erases entries, so it should not be kept beyond the drawing
// at hand.
const GpuCache::GpuMesh& GpuCache::mesh(const std::shared_ptr<const Mesh>& mesh)
{
    GpuMesh& m = m_meshes[mesh.get()];
    // The version alone is not enough: a new mesh may get the address of a freed one and have the
    // same version number. The expired source gives that away.
    if (m.vao && m.version == mesh->version() && !m.source.expired())
        return m;
    // The vertex array remembers the attribute layout and the index buffer, so this is done once
    // for an entry; later uploads only replace the contents of the buffers.
    if (!m.vao)
    {
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vbo);
        glGenBuffers(1, &m.ibo);
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
        // Locations 0 to 3 are position, normal, uv and colour; a vertex shader drawing these
        // meshes has to use the same numbers.
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offsetof(Vertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offsetof(Vertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offsetof(Vertex, uv)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offsetof(Vertex, color)));
    }
    // Binding the vertex array also brings back its index buffer, which the upload below writes
    // to. The GL_ARRAY_BUFFER binding is not part of it and must be set separately.
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->vertices().size() * sizeof(Vertex)),
                 mesh->vertices().data(), GL_STATIC_DRAW);
    // A large mesh goes up with its triangles grouped by square, so that the squares in view are drawn alone
    // (a small one is not copied).
    std::vector<std::uint32_t> grouped;
    const std::vector<std::uint32_t>* indices = &mesh->indices();
    // The entry may hold the clusters of an earlier version, which would not fit the new indices.
    m.clusters.clear();
    if (mesh->triangleCount() >= MeshClusters::kMinTriangles)
    {
        grouped = mesh->indices();
        m.clusters = MeshClusters::build(mesh->vertices(), grouped);
        // Without clusters the mesh's own index order is sent. `grouped` is declared outside this
        // block because the pointer must stay valid until glBufferData has copied the data.
        if (!m.clusters.empty())
            indices = &grouped;
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices->size() * sizeof(std::uint32_t)),
                 indices->data(), GL_STATIC_DRAW);
    // Unbound so that a later index buffer binding elsewhere does not change this vertex array.
    glBindVertexArray(0);
    m.indexCount = static_cast<int>(mesh->indices().size());
    m.version = mesh->version();
    m.source = mesh;
    return m;
}

// Returns a GL texture name that can be bound. A missing or incomplete texture gives a shared
// white texel, which leaves a colour multiplied by it unchanged.
unsigned GpuCache::texture(const std::shared_ptr<const Texture>& texture)
{
    if (!texture || !texture->complete())
    {
        if (!m_white)
        {
            const std::uint8_t white[4] = {255, 255, 255, 255};
            glGenTextures(1, &m_white);
            glBindTexture(GL_TEXTURE_2D, m_white);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        }
        return m_white;
    }
    GpuTexture& t = m_textures[texture.get()];
    // An expired source means that another texture now lives at this address. The GL name is
    // reused, but its old contents and version say nothing about the new picture, so everything is
    // sent.
    const bool fresh = !t.id || t.source.expired();
    if (!t.id)
        glGenTextures(1, &t.id);
    if (fresh || t.version != texture->version())
    {
        glBindTexture(GL_TEXTURE_2D, t.id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // A partial upload is possible only without mips, since the smaller levels would otherwise
        // still show the old picture. No value here means that all levels are sent.
        const std::optional<TexelRect> changed =
            fresh || texture->mipmaps ? std::nullopt : texture->changedSince(t.version);
        if (changed)
            uploadRect(*texture, *changed);
        else
            uploadLevels(*texture->mipChain());
        // By default GL expects a full set of mip levels; limiting the range to level 0 makes a
        // texture with that level alone complete.
        if (!texture->mipmaps)
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        t.version = texture->version();
        t.source = texture;
        // Drops the old sampling stamp, so that the check below can set the wrap and filter modes
        // again for the new contents.
        t.samplingVersion = 0;
    }
    if (t.samplingVersion != m_samplingVersion)
    {
        glBindTexture(GL_TEXTURE_2D, t.id);
        applySampling(*texture);
        t.samplingVersion = m_samplingVersion;
    }
    return t.id;
}

bool GpuCache::uploaded(const Mesh& mesh) const
{
    // Uses find() rather than [], so that asking does not create an empty entry. The conditions
    // are those under which mesh() returns without sending anything.
    auto it = m_meshes.find(&mesh);
    return it != m_meshes.end() && it->second.vao && it->second.version == mesh.version() &&
           !it->second.source.expired();
}

bool GpuCache::uploaded(const Texture& texture) const
{
    auto it = m_textures.find(&texture);
    return it != m_textures.end() && it->second.id && it->second.version == texture.version() &&
           !it->second.source.expired();
}

// Sends what is not yet uploaded, textures first, and returns false if the budget ran out with
// work left, so the caller can go on later. The budget is tested before each item, so the last one
// may exceed it: with 1000 bytes and three items of 600, two are sent and the third waits.
bool GpuCache::upload(const std::vector<std::shared_ptr<const Mesh>>& meshes,
                      const std::vector<std::shared_ptr<const Texture>>& textures, size_t budgetBytes)
{
    size_t spent = 0;
    for (const auto& texture : textures)
    {
        // An incomplete texture is passed over and does not count as work left.
        if (!texture->complete() || uploaded(*texture))
            continue;
        if (spent >= budgetBytes)
            return false;
        (void)this->texture(texture);
        spent += texture->mipChain()->byteSize();
    }
    for (const auto& mesh : meshes)
    {
        if (mesh->indices().empty() || uploaded(*mesh))
            continue;
        if (spent >= budgetBytes)
            return false;
        (void)this->mesh(mesh);
        spent += mesh->vertices().size() * sizeof(Vertex) + mesh->indices().size() * sizeof(std::uint32_t);
    }
    return true;
}

// Sets the wrap and filter modes of the texture bound at the moment, so the caller must bind it
// first.
void GpuCache::applySampling(const Texture& texture) const
{
    const GLint wrap = texture.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    if (!texture.smooth)
    {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        return;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    m_filtering == TextureFiltering::Bilinear || !texture.mipmaps ? GL_LINEAR
                                                                                  : GL_LINEAR_MIPMAP_LINEAR);
    // Set to 1 for the other filter modes too, which turns off a value set earlier. The limit is
    // 8: a driver maximum of 16 gives 8, and one of 4 gives 4.
    if (m_maxAnisotropy > 1.0f)
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT,
                        m_filtering == TextureFiltering::Anisotropic ? std::min(8.0f, m_maxAnisotropy) : 1.0f);
}

void GpuCache::setFiltering(TextureFiltering filtering)
{
    // Zero means that the driver has not been asked yet. Setting 1 first makes 1 the answer when
    // neither extension exists, and the question is not repeated.
    if (m_maxAnisotropy == 0.0f)
    {
        m_maxAnisotropy = 1.0f;
        if (hasGlExtension("GL_EXT_texture_filter_anisotropic") || hasGlExtension("GL_ARB_texture_filter_anisotropic"))
            glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &m_maxAnisotropy);
    }
    if (filtering == m_filtering)
        return;
    m_filtering = filtering;
    // No texture is touched here; texture() compares this number with the one in the entry and
    // applies the new filter then.
    ++m_samplingVersion;
}

// Frees the GL objects of meshes and textures that no longer exist. Until this runs, their entries
// stay in the maps and hold GPU memory.
void GpuCache::collect()
{
    for (auto it = m_meshes.begin(); it != m_meshes.end();)
    {
        if (it->second.source.expired())
        {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            it = m_meshes.erase(it);
        }
        else
            ++it;
    }
    for (auto it = m_textures.begin(); it != m_textures.end();)
    {
        if (it->second.source.expired())
        {
            glDeleteTextures(1, &it->second.id);
            it = m_textures.erase(it);
        }
        else
            ++it;
    }
}

} // namespace gh
