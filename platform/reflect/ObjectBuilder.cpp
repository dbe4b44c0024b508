/*
 * Turns a flat list of object entries into live scene objects, one resumable step at a time. The
 * phases depend on each other: parents can be named only once every object exists, and component
 * references resolve only once every component is attached. m_built runs parallel to m_entries, so
 * index i means the same object in both. Each phase sets the file, object and field in the shared
 * context before reading, so that errors point at the right place.
 */
#include "platform/reflect/ObjectBuilder.h"

#include "platform/core/Scene.h"
#include "platform/reflect/FieldTraits.h"
#include "platform/reflect/TypeRegistry.h"

namespace gh
{

ObjectBuilder::ObjectBuilder(const TypeRegistry& types, Scene& scene, std::vector<ObjectEntry> entries,
                             LoadContext& ctx)
    : m_types(types), m_scene(scene), m_entries(std::move(entries)), m_ctx(ctx)
{
    // The entries must not change from here on: m_built keeps pointers to the component JSON
    // inside them.
    m_built.reserve(m_entries.size());
}

bool ObjectBuilder::step()
{
    const std::size_t count = m_entries.size();
    if (m_done >= stepCount())
        return false;
    // With 3 entries there are 8 steps: 0 to 2 create objects, 3 sets the parents, 4 attaches the
    // components, and 5 to 7 set the fields of objects 0 to 2.
    if (m_done < count)
        createObject(m_done);
    else if (m_done == count)
        setParents();
    else if (m_done == count + 1)
        attachComponents();
    else
        setFields(m_done - count - 2);
    // Reached only when the step did not throw, so a failed step is not counted as done.
    ++m_done;
    return m_done < stepCount();
}

void ObjectBuilder::run()
{
    while (step())
    {
    }
}

float ObjectBuilder::progress() const
{
    // stepCount() is at least 2, even for an empty list, so this never divides by zero.
    return static_cast<float>(m_done) / static_cast<float>(stepCount());
}

// The object, its plain keys and its components (not yet attached or set).
void ObjectBuilder::createObject(std::size_t i)
{
    const ObjectEntry& entry = m_entries[i];
    const Json& o = entry.object;
    const std::string id = o["id"].get<std::string>();
    m_ctx.setFile(entry.file);
    m_ctx.setObject(id);
    // Sets the field name before the lookup, so a failure in the read that follows names this key.
    auto field = [&](const char* key) -> const Json*
    {
        m_ctx.setField(key);
        return o.contains(key) ? &o[key] : nullptr;
    };
    std::string name;
    // Used without a null check: the entries must come expanded, with "id", "name" and
    // "components" filled in.
    FieldTraits<std::string>::read(*field("name"), name, m_ctx);
    SceneObject& object = m_scene.createObject(name);
    object.setFileId(id);
    if (const Json* tag = field("tag"))
    {
        std::string t;
        FieldTraits<std::string>::read(*tag, t, m_ctx);
        object.setTag(t);
    }
    if (const Json* active = field("active"))
    {
        bool a = true;
        FieldTraits<bool>::read(*active, a, m_ctx);
        object.setActive(a);
    }
    glm::vec3 v(0.0f);
    if (const Json* p = field("position"))
    {
        FieldTraits<glm::vec3>::read(*p, v, m_ctx);
        object.transform().setLocalPosition(v);
    }
    if (const Json* r = field("rotation"))
    {
        glm::quat q;
        FieldTraits<glm::quat>::read(*r, q, m_ctx);
        object.transform().setLocalRotation(q);
    }
    if (const Json* s = field("scale"))
    {
        FieldTraits<glm::vec3>::read(*s, v, m_ctx);
        object.transform().setLocalScale(v);
    }
    Built b{&object, {}};
    for (const auto& c : o["components"])
    {
        const std::string type = c["type"].get<std::string>();
        m_ctx.setField("components");
        const TypeInfo* info = m_types.find(type);
        // A type that is registered but has no create function is refused like an unknown one.
        if (!info || !info->create)
            m_ctx.fail("unknown component type '" + shortText(type) + "'");
        // Only created here. The JSON is kept by pointer and read in setFields, when the
        // components it may name are attached.
        b.components.emplace_back(info->create(), &c);
    }
    m_built.push_back(std::move(b));
}

// The hierarchy (local transforms as written).
void ObjectBuilder::setParents()
{
    for (std::size_t i = 0; i < m_entries.size(); ++i)
    {
        const Json& o = m_entries[i].object;
        if (!o.contains("parent") || o["parent"].is_null())
            continue;
        m_ctx.setFile(m_entries[i].file);
        m_ctx.setObject(o["id"].get<std::string>());
        m_ctx.setField("parent");
        Handle<SceneObject> parent;
        FieldTraits<Handle<SceneObject>>::read(o["parent"], parent, m_ctx);
        // Walks up from the new parent. If A already has parent B and B now names A, the walk goes
        // A, B and fails. Testing before each setParent keeps the hierarchy free of loops, so this
        // walk always ends.
        for (SceneObject* p = parent.get(); p; p = p->parent())
            if (p == m_built[i].object)
                m_ctx.fail("an object cannot be its own ancestor");
        m_built[i].object->setParent(parent.get(), false);
    }
}

void ObjectBuilder::attachComponents()
{
    // Done for all objects before any field is set, because a component reference is resolved with
    // getComponent on its target, which may be a later object.
    for (Built& built : m_built)
        for (auto& [component, json] : built.components)
            built.object->attach(component);
}

void ObjectBuilder::setFields(std::size_t i)
{
    m_ctx.setFile(m_entries[i].file);
    m_ctx.setObject(m_entries[i].object["id"].get<std::string>());
    for (auto& [component, json] : m_built[i].components)
    {
        const TypeInfo* info = m_types.find(component->typeName());
        for (const auto& [key, value] : json->items())
        {
            // "type" was used to create the component, and "comment" is free text.
            if (key == "type" || key == "comment")
                continue;
            m_ctx.setField(info->name + "." + key);
            // Handled apart from the type's described fields, so "enabled" works for every
            // component type.
            if (key == "enabled")
            {
                bool enabled = true;
                FieldTraits<bool>::read(value, enabled, m_ctx);
                component->setEnabled(enabled);
                continue;
            }
            const FieldInfo* fieldInfo = info->field(key);
            if (!fieldInfo)
                m_ctx.fail("unknown field '" + shortText(key) + "' of " + info->name);
            fieldInfo->read(*component, value, m_ctx);
        }
        // The checks see the component with all its written fields set, so they are named by the
        // type alone.
        m_ctx.setField(info->name);
        for (const auto& check : info->checks)
            check(*component, m_ctx);
    }
}

} // namespace gh
