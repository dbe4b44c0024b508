#pragma once

#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace gh
{

class AssetRegistry;
class Engine;
class Scene;
class SceneObject;

using Json = nlohmann::json;

/// How many characters of a value an error message quotes.
inline constexpr std::size_t kQuotedLength = 100;

/// A value as compact JSON text for an error message, cut after about `limit` characters ("…" marks the
/// cut); a huge value is never written out whole.
[[nodiscard]] std::string shortDump(const Json& value, std::size_t limit = kQuotedLength);
/// A text cut after about `limit` characters ("…" marks the cut), never inside a UTF-8 sequence.
[[nodiscard]] std::string shortText(std::string_view text, std::size_t limit = kQuotedLength);

/// What a field reader needs while a scene, a prefab or a data file is read: the scene and the assets
/// (when there are), and where in which file it is, so that every error names the file, the object and
/// the field.
class LoadContext
{
public:
    LoadContext(Scene& scene, AssetRegistry& assets, std::string file);
    /// For a file read outside a scene (a material, a settings file): `assets` may be null, and object
    /// references are refused.
    LoadContext(AssetRegistry* assets, std::string file);

    /// The scene being built; fails (throws) when the file is read outside a scene.
    [[nodiscard]] Scene& scene() const;
    /// The assets; fails (throws) when the file is read without them.
    [[nodiscard]] AssetRegistry& assets() const;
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
    Scene* m_scene;
    AssetRegistry* m_assets;
    std::string m_file;
    std::string m_object;
    std::string m_field;
};

} // namespace gh
