/*
 * Keeps the build list and the section readers, and runs scene builds on top of them. build() and
 * buildFromJson() drive a SceneFileBuild to its end in one call, while beginBuild() hands it to
 * the caller to step. instantiate() skips that class: it expands one prefab, builds it in a
 * temporary scene and moves the root across.
 */
#include "platform/reflect/SceneFileReader.h"

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/internal/SceneAccess.h"
#include "platform/reflect/AssetRegistry.h"
#include "platform/reflect/ObjectBuilder.h"
#include "platform/reflect/SceneFileBuild.h"
#include "platform/reflect/TypeRegistry.h"

#include <algorithm>

namespace gh
{

namespace
{
/// Runs every step of `build`, telling `progress` after each.
std::unique_ptr<Scene> runBuild(SceneBuild& build, const std::function<void(float)>& progress)
{
    // The step that returns false also does work, so progress is reported after it too and ends at
    // 1.
    for (bool more = true; more;)
    {
        more = build.step();
        if (progress)
            progress(build.progress());
    }
    return build.takeScene();
}
} // namespace

SceneFileReader::SceneFileReader(const TypeRegistry& types, AssetRegistry& assets)
    : m_types(types), m_assets(assets), m_document(assets)
{
}

void SceneFileReader::loadBuildList()
{
    const Json doc = m_document.readFile("build.json");
    const std::string file = m_assets.path("build.json");
    if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array())
        throw SceneLoadError(file + ": expected { \"scenes\": [ names… ] }");
    // Cleared only after the document's shape is checked, so a failure up to here keeps the
    // earlier list.
    m_buildList.clear();
    for (const auto& name : doc["scenes"])
    {
        if (!name.is_string())
            throw SceneLoadError(file + ": scene names must be texts, got " + shortDump(name));
        m_buildList.push_back(name.get<std::string>());
    }
}

void SceneFileReader::addSection(const std::string& key, SectionReader reader)
{
    // A second reader for the same key replaces the first. Readers for "scene", "objects" or
    // "comment" are not called, as the build skips those keys.
    m_sections[key] = std::move(reader);
}

std::string SceneFileReader::sceneAt(int buildIndex) const
{
    if (buildIndex < 0 || buildIndex >= static_cast<int>(m_buildList.size()))
        return "";
    return m_buildList[buildIndex];
}

int SceneFileReader::indexOf(const std::string& name) const
{
    auto it = std::find(m_buildList.begin(), m_buildList.end(), name);
    // The first match wins: with the list [a, b, a], "a" gives 0 although sceneAt(2) also returns
    // "a".
    return it == m_buildList.end() ? -1 : static_cast<int>(it - m_buildList.begin());
}

std::unique_ptr<Scene> SceneFileReader::build(Engine& engine, const std::string& name,
                                              const std::function<void(float)>& progress)
{
    SceneFileBuild build(*this, engine, name);
    return runBuild(build, progress);
}

std::unique_ptr<SceneBuild> SceneFileReader::beginBuild(Engine& engine, const std::string& name)
{
    // Nothing is read yet, so a missing file shows up as an exception from the first step().
    return std::make_unique<SceneFileBuild>(*this, engine, name);
}

std::unique_ptr<Scene> SceneFileReader::buildFromJson(Engine& engine, const Json& document, const std::string& file,
                                                      const std::function<void(float)>& progress)
{
    SceneFileBuild build(*this, engine, document, file);
    return runBuild(build, progress);
}

SceneObject& SceneFileReader::instantiate(Scene& scene, const std::string& prefab, const Json& instance)
{
    // Works on a copy, so the caller's keys stay unchanged; a value that is not an object counts
    // as no keys.
    Json object = instance.is_object() ? instance : Json::object();
    object["prefab"] = prefab;
    if (!object.contains("id"))
        object["id"] = prefab;
    // Build in a dormant scene, then move into the live one, where the objects wake.
    Scene staging(scene.engine(), "staging");
    LoadContext ctx(staging, m_assets, "prefab '" + prefab + "'");
    ObjectBuilder(m_types, staging, m_document.expand(Json::array({object}), "prefab '" + prefab + "'"), ctx).run();
    // One object was expanded and parents come before their children, so the first object is the
    // root.
    SceneObject* root = staging.objects().front().get();
    SceneAccess::moveObjectTo(staging, *root, scene);
    return *root;
}

} // namespace gh
