#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace gh
{

class Mesh;

/// Meshes built from model files, kept on disk between runs, so that a start need not parse and merge the
/// same files again. An entry names the files it was built from (path, size, modification time) and is
/// used only while every one of them is unchanged. Entries are written whole: a temporary file renamed into
/// place, so readers on other threads or processes see the old entry or the new one. Any thread.
class MeshCache
{
public:
    explicit MeshCache(std::string directory) : m_directory(std::move(directory)) {}

    /// Builds a mesh from its files again.
    using Rebuild = std::function<std::shared_ptr<Mesh>()>;

    /// The mesh stored under `key` when the files it was built from are unchanged; nullptr otherwise
    /// (none stored, stale, or unreadable: the caller builds the mesh itself). Its bounds are read now, its
    /// triangles when first read; should the entry have changed or broken by then, `rebuild` makes them.
    [[nodiscard]] std::shared_ptr<Mesh> load(const std::string& key, Rebuild rebuild = {}) const;
    /// Stores `mesh` under `key`, built from the files `sources`; false when it cannot be written (the
    /// cache is only a shortcut: the mesh is built again next time).
    bool store(const std::string& key, const Mesh& mesh, const std::vector<std::string>& sources) const;

    /// The file of the entry for `key`.
    [[nodiscard]] std::string entryPath(const std::string& key) const;

private:
    std::string m_directory;
};

} // namespace gh
