#pragma once

#include "platform/core/SceneSource.h"
#include "platform/reflect/LoadContext.h"
#include "platform/reflect/SceneDocument.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace gh
{

class AssetRegistry;
class Engine;
class Scene;
class SceneObject;
class TypeRegistry;

/// Builds scenes from the JSON files of the asset folder: the build list `build.json`
/// ({ "scenes": [names…] }), `scenes/NAME.json` ({ "scene": NAME, "objects": […], sections… }) and the
/// prefabs they use. Top-level sections other than "scene" and "objects" are read by the subsystem that
/// registered them ("render": fog and sun, …). Every error names the file, the object and the field.
class SceneFileReader : public SceneSource
{
public:
    using SectionReader = std::function<void(const Json& section, Scene& scene, LoadContext& ctx)>;

    SceneFileReader(const TypeRegistry& types, AssetRegistry& assets);

    /// Reads build.json; throws SceneLoadError.
    void loadBuildList();
    [[nodiscard]] const std::vector<std::string>& buildList() const { return m_buildList; }
    /// Registers the reader of a top-level scene section.
    void addSection(const std::string& key, SectionReader reader);

    [[nodiscard]] std::string sceneAt(int buildIndex) const override;
    [[nodiscard]] int indexOf(const std::string& name) const override;
    [[nodiscard]] std::unique_ptr<Scene> build(Engine& engine, const std::string& name,
                                               const std::function<void(float)>& progress) override;
    /// The same build in steps (a SceneFileBuild): the file, each object, the sections.
    [[nodiscard]] std::unique_ptr<SceneBuild> beginBuild(Engine& engine, const std::string& name) override;

    /// Builds a scene from a document already in memory (tests, tools).
    [[nodiscard]] std::unique_ptr<Scene> buildFromJson(Engine& engine, const Json& document, const std::string& file,
                                                       const std::function<void(float)>& progress = {});
    /// Makes the objects of a prefab in a live scene (they wake as a scene's objects do); `instance` holds
    /// instance keys (id, name, position, components…). Returns the root. Throws SceneLoadError.
    SceneObject& instantiate(Scene& scene, const std::string& prefab, const Json& instance = Json::object());

    [[nodiscard]] const TypeRegistry& types() const { return m_types; }
    [[nodiscard]] AssetRegistry& assets() const { return m_assets; }

private:
    friend class SceneFileBuild; // reads the files and sections as build() would

    const TypeRegistry& m_types;
    AssetRegistry& m_assets;
    SceneDocument m_document;
    std::vector<std::string> m_buildList;
    std::map<std::string, SectionReader> m_sections;
};

} // namespace gh
