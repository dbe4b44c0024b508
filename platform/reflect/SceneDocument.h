#pragma once

#include "platform/reflect/LoadContext.h"

#include <functional>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace gh
{

class AssetRegistry;

/// One object of a scene after prefab expansion: plain keys only (id, name, tag, active, parent,
/// position, rotation, scale, components), with the file it came from for messages.
struct ObjectEntry
{
    Json object;
    std::string file;
};

/// Reads scene and prefab files and expands prefab instances into plain object entries.
///
/// An object entry: { "id", "name", "tag", "active", "parent": "#id", "position": [x,y,z],
/// "rotation": [x,y,z] (degrees), "scale": [x,y,z], "components": [ { "type": T, "enabled", fields… } ],
/// "children": [ nested objects ] }. A prefab instance adds "prefab": "path/name" (assets/prefabs/NAME.json,
/// whose "objects" list starts with the root); its own keys override the root's, its components merge
/// field by field into the root's component of the same type (or are added), and "overrides":
/// { "localId": { …object keys… } } reaches the prefab's other objects. Ids inside an instance become
/// "INSTANCE/localId" (the root takes the instance's id), and "#localId" references inside the prefab
/// follow.
class SceneDocument
{
public:
    explicit SceneDocument(AssetRegistry& assets) : m_assets(assets) {}

    /// Reads a JSON file of the asset folder; throws SceneLoadError naming the file.
    [[nodiscard]] Json readFile(const std::string& relativePath) const;
    /// Expands the "objects" list of a scene document into entries, in file order (parents before
    /// their nested children). Throws SceneLoadError.
    [[nodiscard]] std::vector<ObjectEntry> expand(const Json& objects, const std::string& file);

    /// How deep objects may nest, counting children and prefab instances inside prefabs.
    static constexpr int kMaxNesting = 64;
    /// How deep the values of a file may nest (arrays and objects); a scene nesting kMaxNesting objects fits.
    static constexpr int kMaxValueDepth = 256;

private:
    /// Where an expansion is: the prefabs being expanded (outermost first) and how deep objects nest.
    struct Walk
    {
        std::vector<std::string> prefabs;
        int depth = 1;
    };

    void expandObject(const Json& object, const std::string& file, const std::string& parentRef,
                      std::vector<ObjectEntry>& out, int& anonymous, Walk& walk);
    void expandInstance(const Json& object, const std::string& file, const std::string& id,
                        const std::string& parentRef, std::vector<ObjectEntry>& out, int& anonymous, Walk& walk);
    void expandChildren(const Json& object, const std::string& file, const std::string& id,
                        std::vector<ObjectEntry>& out, int& anonymous, Walk& walk);
    [[nodiscard]] const Json& prefab(const std::string& name, const std::string& file);

    AssetRegistry& m_assets;
    std::mutex m_mutex;
    std::map<std::string, Json> m_prefabs;
};

} // namespace gh
