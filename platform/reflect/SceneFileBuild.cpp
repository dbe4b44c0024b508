/*
 * Turns one scene document into a Scene over repeated step() calls. The first call loads the file
 * if no document was given, creates the empty scene and expands its objects. Later calls build
 * those objects, and the call that finds none left reads the remaining sections and returns false;
 * takeScene() belongs after that.
 */
#include "platform/reflect/SceneFileBuild.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneSource.h"
#include "platform/reflect/AssetRegistry.h"
#include "platform/reflect/ObjectBuilder.h"
#include "platform/reflect/SceneFileReader.h"

#include <filesystem>

namespace gh
{

SceneFileBuild::SceneFileBuild(SceneFileReader& reader, Engine& engine, std::string name)
    : m_reader(reader), m_engine(engine), m_name(std::move(name))
{
}

SceneFileBuild::SceneFileBuild(SceneFileReader& reader, Engine& engine, const Json& document, std::string file)
    : m_reader(reader), m_engine(engine), m_file(std::move(file)), m_document(&document)
{
}

// Defined here because the header only forward-declares ObjectBuilder, and unique_ptr needs the
// full type to delete it.
SceneFileBuild::~SceneFileBuild() = default;

bool SceneFileBuild::step()
{
    if (m_done)
        return false;
    // A null m_scene means the opening stage is still due: begin() sets it last, once expansion
    // has succeeded.
    if (!m_scene)
    {
        if (!m_document)
            readFile();
        begin();
        m_progress = kReadShare;
        return true;
    }
    if (m_objects->step())
    {
        // Objects fill the range 0.1 to 0.9: halfway through them gives 0.1 + 0.5 * 0.8 = 0.5.
        m_progress = kReadShare + m_objects->progress() * (1.0f - 2.0f * kReadShare);
        return true;
    }
    readSections();
    m_done = true;
    m_progress = 1.0f;
    return false;
}

float SceneFileBuild::progress() const
{
    return m_progress.load();
}

std::unique_ptr<Scene> SceneFileBuild::takeScene()
{
    // Both were made with references to the scene, so they go before ownership leaves.
    m_objects.reset();
    m_ctx.reset();
    return std::move(m_scene);
}

void SceneFileBuild::readFile()
{
    const std::string relative = "scenes/" + m_name + ".json";
    AssetRegistry& assets = m_reader.assets();
    // The name becomes part of a path, so it is checked before the disk is touched.
    if (!AssetRegistry::isAssetName(m_name, false))
        throw SceneLoadError("scene '" + shortText(m_name) + "': not a scene name");
    m_file = assets.path(relative);
    if (!std::filesystem::exists(m_file))
        throw SceneLoadError(m_file + ": scene '" + m_name + "' not found");
    m_read = m_reader.m_document.readFile(relative);
    m_document = &m_read;
}

// The scene, empty, and its objects expanded, ready to be built step by step.
void SceneFileBuild::begin()
{
    const Json& document = *m_document;
    if (!document.is_object())
        throw SceneLoadError(m_file + ": a scene file holds one JSON object");
    if (!document.contains("scene") || !document["scene"].is_string())
        throw SceneLoadError(m_file + ": missing \"scene\": the scene's name");
    const std::string name = document["scene"].get<std::string>();
    // The index is -1 when the build list lacks the name written in the document.
    auto scene = std::make_unique<Scene>(m_engine, name, m_reader.indexOf(name));
    m_ctx = std::make_unique<LoadContext>(*scene, m_reader.assets(), m_file);
    const Json objects = document.contains("objects") ? document["objects"] : Json::array();
    m_objects =
        std::make_unique<ObjectBuilder>(m_reader.types(), *scene, m_reader.m_document.expand(objects, m_file), *m_ctx);
    m_scene = std::move(scene);
}

void SceneFileBuild::readSections()
{
    for (const auto& [key, value] : m_document->items())
    {
        if (key == "scene" || key == "objects" || key == "comment")
            continue;
        auto section = m_reader.m_sections.find(key);
        if (section == m_reader.m_sections.end())
            throw SceneLoadError(m_file + ": unknown section '" + shortText(key) + "'");
        // Set for each section, so that an error names this file and key but no object.
        m_ctx->setFile(m_file);
        m_ctx->setObject("");
        m_ctx->setField(key);
        section->second(value, *m_scene, *m_ctx);
    }
}

} // namespace gh
