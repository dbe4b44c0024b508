#pragma once

#ifndef GEARHAUL_ENGINE_INTERNAL
#error "an engine-internal header: only platform/, the tests, benchmarks and fuzz targets include it"
#endif

#include "platform/render/QualitySettings.h"
#include "platform/render/internal/MeshClusters.h"

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

namespace gh
{

class Mesh;
class Texture;

/// GL copies of meshes and textures, uploaded on first use and again when their version changes; dropped
/// when the CPU object is gone. Needs the current GL context; owns the GL objects.
class GpuCache
{
public:
    struct GpuMesh
    {
        unsigned vao = 0;
        unsigned vbo = 0;
        unsigned ibo = 0;
        int indexCount = 0;
        std::vector<MeshCluster> clusters; ///< the squares a large mesh is drawn in (empty: drawn whole)
        unsigned version = 0;
        std::weak_ptr<const Mesh> source;
    };
    struct GpuTexture
    {
        unsigned id = 0;
        unsigned version = 0;
        unsigned samplingVersion = 0;
        std::weak_ptr<const Texture> source;
    };

    GpuCache() = default;
    GpuCache(const GpuCache&) = delete;
    GpuCache& operator=(const GpuCache&) = delete;
    ~GpuCache();

    /// The uploaded mesh (uploading now if needed).
    const GpuMesh& mesh(const std::shared_ptr<const Mesh>& mesh);
    /// The GL texture name of `texture` (uploading now if needed); the plain white texture for nullptr.
    unsigned texture(const std::shared_ptr<const Texture>& texture);
    /// Uploads the given meshes and textures that are not uploaded yet, stopping once about `budgetBytes`
    /// were sent this call (the one that crosses it is sent whole); true when all of them are uploaded.
    [[nodiscard]] bool upload(const std::vector<std::shared_ptr<const Mesh>>& meshes,
                              const std::vector<std::shared_ptr<const Texture>>& textures, size_t budgetBytes);
    /// Whether the current version of `mesh` / `texture` is on the GPU.
    [[nodiscard]] bool uploaded(const Mesh& mesh) const;
    [[nodiscard]] bool uploaded(const Texture& texture) const;
    /// How textures are sampled; a change re-applies it to every texture on its next use.
    void setFiltering(TextureFiltering filtering);
    /// Drops the copies whose CPU object is gone (call once a frame).
    void collect();

private:
    void applySampling(const Texture& texture) const;

    std::unordered_map<const Mesh*, GpuMesh> m_meshes;
    std::unordered_map<const Texture*, GpuTexture> m_textures;
    unsigned m_white = 0;
    TextureFiltering m_filtering = TextureFiltering::Trilinear;
    unsigned m_samplingVersion = 1;
    float m_maxAnisotropy = 0.0f;
};

} // namespace gh
