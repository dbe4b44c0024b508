#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

namespace tinygltf
{
class Model;
}

namespace gh
{

class Mesh;
class MeshCache;

/// Reads triangle meshes from glTF 2.0 files (.gltf with its buffers, or .glb), so that any mesh of the
/// game can come from a 3D modelling tool. The nodes of the file's scene are walked with their transforms;
/// every triangle primitive of a node's mesh is merged into one Mesh in the file's own axes (+y up,
/// +z forward, metres). Positions are required; normals default to the faces' own, texture coordinates
/// (TEXCOORD_0) to zero. Materials, skins and animations are not read.
/// A reader keeps the last file it parsed (while the file is unchanged), so the parts of one model asked
/// for one after another ("truck.gltf#paint", "truck.gltf#glass" …) parse the file and its buffers once.
class GltfMeshReader
{
public:
    GltfMeshReader();
    ~GltfMeshReader();
    GltfMeshReader(const GltfMeshReader&) = delete;
    GltfMeshReader& operator=(const GltfMeshReader&) = delete;

    /// The meshes of the nodes named `part` (every node when `part` is empty) of the file at `path`; nullptr
    /// and `error` ("mesh 'PATH': what") when the file cannot be read or holds nothing to draw.
    [[nodiscard]] static std::shared_ptr<Mesh> read(const std::string& path, const std::string& part,
                                                    std::string& error);
    /// As read(), reusing the file parsed by the last call when it is the same, unchanged file. With a
    /// `cache`, a mesh stored there from the same, unchanged files is taken instead of reading them, and a
    /// mesh read is stored there. Any thread.
    [[nodiscard]] std::shared_ptr<Mesh> readPart(const std::string& path, const std::string& part, std::string& error,
                                                 const MeshCache* cache = nullptr);

private:
    /// The parsed file at `path` (the kept one when it still matches); nullptr and `error` when it cannot be read.
    [[nodiscard]] std::shared_ptr<const tinygltf::Model> parse(const std::string& path, std::string& error);

    std::mutex m_mutex;
    std::string m_path;
    std::filesystem::file_time_type m_modified;
    std::uintmax_t m_size = 0;
    std::shared_ptr<const tinygltf::Model> m_model;
};

} // namespace gh
