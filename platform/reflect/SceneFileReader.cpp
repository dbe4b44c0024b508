#include "platform/reflect/SceneFileReader.h"

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/reflect/AssetRegistry.h"
#include "platform/reflect/FieldTraits.h"
#include "platform/reflect/TypeRegistry.h"

#include <algorithm>
#include <filesystem>

namespace gh
{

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
    return it == m_buildList.end() ? -1 : static_cast<int>(it - m_buildList.begin());
}

std::unique_ptr<Scene> SceneFileReader::build(Engine& engine, const std::string& name,
                                              const std::function<void(float)>& progress)
{
    const std::string relative = "scenes/" + name + ".json";
    if (!AssetRegistry::isAssetName(name, false))
        throw SceneLoadError("scene '" + shortText(name) + "': not a scene name");
    if (!std::filesystem::exists(m_assets.path(relative)))
        throw SceneLoadError(m_assets.path(relative) + ": scene '" + name + "' not found");
    return buildFromJson(engine, m_document.readFile(relative), m_assets.path(relative), progress);
}

std::unique_ptr<Scene> SceneFileReader::buildFromJson(Engine& engine, const Json& document, const std::string& file,
                                                      const std::function<void(float)>& progress)
{
    if (!document.is_object())
        throw SceneLoadError(file + ": a scene file holds one JSON object");
    if (!document.contains("scene") || !document["scene"].is_string())
        throw SceneLoadError(file + ": missing \"scene\": the scene's name");
    const std::string name = document["scene"].get<std::string>();
    auto scene = std::make_unique<Scene>(engine, name, indexOf(name));
    LoadContext ctx(*scene, m_assets, file);
    const Json objects = document.contains("objects") ? document["objects"] : Json::array();
    buildObjects(*scene, m_document.expand(objects, file), ctx, progress);
    for (const auto& [key, value] : document.items())
    {
        if (key == "scene" || key == "objects" || key == "comment")
            continue;
        auto section = m_sections.find(key);
        if (section == m_sections.end())
            throw SceneLoadError(file + ": unknown section '" + shortText(key) + "'");
        ctx.setFile(file);
        ctx.setObject("");
        ctx.setField(key);
        section->second(value, *scene, ctx);
    }
    if (progress)
        progress(1.0f);
    return scene;
}

void SceneFileReader::buildObjects(Scene& scene, const std::vector<ObjectEntry>& entries, LoadContext& ctx,
                                   const std::function<void(float)>& progress)
{
    struct Built
    {
        SceneObject* object;
        std::vector<std::pair<std::shared_ptr<Component>, const Json*>> components;
    };
    std::vector<Built> built;
    built.reserve(entries.size());

    // Pass 1: objects, their plain keys and their components (not yet attached or set).
    for (const auto& entry : entries)
    {
        const Json& o = entry.object;
        const std::string id = o["id"].get<std::string>();
        ctx.setFile(entry.file);
        ctx.setObject(id);
        auto field = [&](const char* key) -> const Json*
        {
            ctx.setField(key);
            return o.contains(key) ? &o[key] : nullptr;
        };
        std::string name;
        FieldTraits<std::string>::read(*field("name"), name, ctx);
        SceneObject& object = scene.createObject(name);
        object.setFileId(id);
        if (const Json* tag = field("tag"))
        {
            std::string t;
            FieldTraits<std::string>::read(*tag, t, ctx);
            object.setTag(t);
        }
        if (const Json* active = field("active"))
        {
            bool a = true;
            FieldTraits<bool>::read(*active, a, ctx);
            object.setActive(a);
        }
        glm::vec3 v(0.0f);
        if (const Json* p = field("position"))
        {
            FieldTraits<glm::vec3>::read(*p, v, ctx);
            object.transform().setLocalPosition(v);
        }
        if (const Json* r = field("rotation"))
        {
            glm::quat q;
            FieldTraits<glm::quat>::read(*r, q, ctx);
            object.transform().setLocalRotation(q);
        }
        if (const Json* s = field("scale"))
        {
            FieldTraits<glm::vec3>::read(*s, v, ctx);
            object.transform().setLocalScale(v);
        }
        Built b{&object, {}};
        for (const auto& c : o["components"])
        {
            const std::string type = c["type"].get<std::string>();
            ctx.setField("components");
            const TypeInfo* info = m_types.find(type);
            if (!info || !info->create)
                ctx.fail("unknown component type '" + shortText(type) + "'");
            b.components.emplace_back(info->create(), &c);
        }
        built.push_back(std::move(b));
    }

    // Pass 2: the hierarchy (local transforms as written).
    for (size_t i = 0; i < entries.size(); ++i)
    {
        const Json& o = entries[i].object;
        if (!o.contains("parent") || o["parent"].is_null())
            continue;
        ctx.setFile(entries[i].file);
        ctx.setObject(o["id"].get<std::string>());
        ctx.setField("parent");
        Handle<SceneObject> parent;
        FieldTraits<Handle<SceneObject>>::read(o["parent"], parent, ctx);
        for (SceneObject* p = parent.get(); p; p = p->parent())
            if (p == built[i].object)
                ctx.fail("an object cannot be its own ancestor");
        built[i].object->setParent(parent.get(), false);
    }

    // Pass 3: components attach (all of an object's first, so fields can name siblings), then fields.
    for (size_t i = 0; i < built.size(); ++i)
        for (auto& [component, json] : built[i].components)
            built[i].object->attach(component);
    for (size_t i = 0; i < built.size(); ++i)
    {
        ctx.setFile(entries[i].file);
        ctx.setObject(entries[i].object["id"].get<std::string>());
        for (auto& [component, json] : built[i].components)
        {
            const TypeInfo* info = m_types.find(component->typeName());
            for (const auto& [key, value] : json->items())
            {
                if (key == "type" || key == "comment")
                    continue;
                ctx.setField(info->name + "." + key);
                if (key == "enabled")
                {
                    bool enabled = true;
                    FieldTraits<bool>::read(value, enabled, ctx);
                    component->setEnabled(enabled);
                    continue;
                }
                const FieldInfo* fieldInfo = info->field(key);
                if (!fieldInfo)
                    ctx.fail("unknown field '" + shortText(key) + "' of " + info->name);
                fieldInfo->read(*component, value, ctx);
            }
            ctx.setField(info->name);
            for (const auto& check : info->checks)
                check(*component, ctx);
        }
        if (progress)
            progress(static_cast<float>(i + 1) / static_cast<float>(built.size() + 1));
    }
}

SceneObject& SceneFileReader::instantiate(Scene& scene, const std::string& prefab, const Json& instance)
{
    Json object = instance.is_object() ? instance : Json::object();
    object["prefab"] = prefab;
    if (!object.contains("id"))
        object["id"] = prefab;
    // Build in a dormant scene, then move into the live one, where the objects wake.
    Scene staging(scene.engine(), "staging");
    LoadContext ctx(staging, m_assets, "prefab '" + prefab + "'");
    buildObjects(staging, m_document.expand(Json::array({object}), "prefab '" + prefab + "'"), ctx, {});
    SceneObject* root = staging.objects().front().get();
    staging.moveObjectTo(*root, scene);
    return *root;
}

} // namespace gh
