#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

namespace gh
{

class AssetRegistry;
class Engine;
class Scene;
class SceneObject;

using Json = nlohmann::json;

/// What a field reader needs while a scene or prefab is built: the scene, the assets, and where in
/// which file it is, so that every error names the file, the object and the field.
class LoadContext
{
public:
    LoadContext(Scene& scene, AssetRegistry& assets, std::string file);

    [[nodiscard]] Scene& scene() const { return m_scene; }
    [[nodiscard]] AssetRegistry& assets() const { return m_assets; }
    [[nodiscard]] const std::string& file() const { return m_file; }
    void setFile(std::string file) { m_file = std::move(file); }
    void setObject(std::string id) { m_object = std::move(id); }
    void setField(std::string field) { m_field = std::move(field); }

    /// The object a reference names ("#id"); fails (throws) when there is none.
    [[nodiscard]] SceneObject& object(const std::string& reference) const;
    /// Throws SceneLoadError "FILE: object 'ID': field 'FIELD': WHAT".
    [[noreturn]] void fail(const std::string& what) const;
    /// The "FILE: object 'ID': field 'FIELD'" prefix of an error.
    [[nodiscard]] std::string where() const;

private:
    Scene& m_scene;
    AssetRegistry& m_assets;
    std::string m_file;
    std::string m_object;
    std::string m_field;
};

} // namespace gh
