#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gh
{

template <typename C> class TypeBuilder;

/// The contents of our mesh file, as written: JSON { "positions": [x,y,z,…], "normals": […],
/// "uvs": [u,v,…], "colors": [r,g,b,…], "indices": […] } (normals, uvs and colours optional).
struct MeshFile
{
    std::vector<float> positions;      ///< three numbers a corner, metres
    std::vector<float> normals;        ///< three numbers a corner, or none (made from the triangles)
    std::vector<float> uvs;            ///< two numbers a corner, or none
    std::vector<float> colors;         ///< three numbers a corner, or none (white)
    std::vector<std::int64_t> indices; ///< three corners a triangle

    /// Reads and checks the file at `path`; false and `error` ("mesh 'PATH': …") when it cannot.
    [[nodiscard]] static bool read(const std::string& path, MeshFile& out, std::string& error);
    /// The file's table: its keys and the checks of their lengths and indices.
    static void describe(TypeBuilder<MeshFile>& t);
};

} // namespace gh
