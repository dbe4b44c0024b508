#include "platform/reflect/LoadContext.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneSource.h"
#include "platform/reflect/FieldTraits.h"

namespace gh
{

LoadContext::LoadContext(Scene& scene, AssetRegistry& assets, std::string file)
    : m_scene(scene), m_assets(assets), m_file(std::move(file))
{
}

SceneObject& LoadContext::object(const std::string& reference) const
{
    if (reference.size() < 2 || reference[0] != '#')
        fail("expected an object reference \"#id\", got \"" + reference + "\"");
    SceneObject* found = m_scene.findByFileId(reference.substr(1));
    if (!found)
        fail("no object with id '" + reference.substr(1) + "' in the scene");
    return *found;
}

std::string LoadContext::where() const
{
    std::string out = m_file;
    auto append = [&out](const std::string& part) { out += (out.empty() ? "" : ": ") + part; };
    if (!m_object.empty())
        append("object '" + m_object + "'");
    if (!m_field.empty())
        append("field '" + m_field + "'");
    return out;
}

void LoadContext::fail(const std::string& what) const
{
    throw SceneLoadError(where() + ": " + what);
}

void FieldTraits<glm::quat>::read(const Json& j, glm::quat& v, LoadContext& ctx)
{
    glm::vec3 euler(0.0f);
    FieldTraits<glm::vec3>::read(j, euler, ctx);
    v = Transform::fromEuler(euler);
}

Json FieldTraits<glm::quat>::write(const glm::quat& v)
{
    return FieldTraits<glm::vec3>::write(Transform::toEuler(v));
}

} // namespace gh
