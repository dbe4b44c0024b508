#pragma once

#include <memory>
#include <string>

namespace gh
{

class Mesh;

/// Reads triangle meshes from glTF 2.0 files (.gltf with its buffers, or .glb), so that any mesh of the
/// game can come from a 3D modelling tool. The nodes of the file's scene are walked with their transforms;
/// every triangle primitive of a node's mesh is merged into one Mesh in the file's own axes (+y up,
/// +z forward, metres). Positions are required; normals default to the faces' own, texture coordinates
/// (TEXCOORD_0) to zero. Materials, skins and animations are not read.
class GltfMeshReader
{
public:
    /// The meshes of the nodes named `part` (every node when `part` is empty) of the file at `path`; nullptr
    /// and `error` ("mesh 'PATH': what") when the file cannot be read or holds nothing to draw.
    [[nodiscard]] static std::shared_ptr<Mesh> read(const std::string& path, const std::string& part,
                                                    std::string& error);
};

} // namespace gh
