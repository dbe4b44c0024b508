/*
 * Resolves the scene objects and assets that field readers ask for, and turns any failure into a
 * SceneLoadError that says where it happened. Callers leave the current file, object and field in
 * the context as they go, and fail() puts whatever is set there before the message. shortDump and
 * shortText keep the quoted values short. The quaternion reader and writer convert through the
 * glm::vec3 ones.
 */
#include "platform/reflect/LoadContext.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneSource.h"
#include "platform/reflect/FieldTraits.h"

namespace gh
{

namespace
{
// Appends the compact JSON of `value` to `out`, stopping soon after `out` passes `limit` characters.
void appendLimited(const Json& value, std::string& out, std::size_t limit)
{
    // dump() throws on broken UTF-8 unless told to replace it, and the cut of a long string below
    // can fall inside a character. That cut keeps limit + 1 bytes, so the text stays over the
    // limit and shortText still marks it.
    constexpr auto kReplace = Json::error_handler_t::replace;
    if (value.is_array() || value.is_object())
    {
        out += value.is_array() ? '[' : '{';
        bool first = true;
        for (auto it = value.begin(); it != value.end(); ++it)
        {
            // Returning here leaves the bracket open; the text is already over the limit, so
            // shortText cuts it anyway.
            if (out.size() > limit)
                return;
            if (!first)
                out += ',';
            first = false;
            if (value.is_object())
                out += shortDump(Json(it.key()), limit) + ':';
            appendLimited(*it, out, limit);
        }
        out += value.is_array() ? ']' : '}';
    }
    else if (value.is_string() && value.get_ref<const std::string&>().size() > limit)
        out += Json(value.get_ref<const std::string&>().substr(0, limit + 1)).dump(-1, ' ', false, kReplace);
    else
        out += value.dump(-1, ' ', false, kReplace);
}
} // namespace

std::string shortText(std::string_view text, std::size_t limit)
{
    if (text.size() <= limit)
        return std::string(text);
    std::size_t cut = limit;
    // Bytes of the form 10xxxxxx continue a character. With limit 100 and a two-byte character at
    // bytes 99 and 100, cut goes back to 99 and the whole character is dropped.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return std::string(text.substr(0, cut)) + "…";
}

std::string shortDump(const Json& value, std::size_t limit)
{
    std::string out;
    appendLimited(value, out, limit);
    return shortText(out, limit);
}

LoadContext::LoadContext(Scene& scene, AssetRegistry& assets, std::string file)
    : m_scene(&scene), m_assets(&assets), m_file(std::move(file))
{
}

LoadContext::LoadContext(AssetRegistry* assets, std::string file)
    : m_scene(nullptr), m_assets(assets), m_file(std::move(file))
{
}

Scene& LoadContext::scene() const
{
    if (!m_scene)
        fail("only a scene file can name scene objects");
    return *m_scene;
}

AssetRegistry& LoadContext::assets() const
{
    if (!m_assets)
        fail("no assets can be named here");
    return *m_assets;
}

SceneObject& LoadContext::object(const std::string& reference) const
{
    if (reference.size() < 2 || reference[0] != '#')
        fail("expected an object reference \"#id\", got \"" + reference + "\"");
    SceneObject* found = scene().findByFileId(reference.substr(1));
    if (!found)
        fail("no object with id '" + reference.substr(1) + "' in the scene");
    return *found;
}

std::string LoadContext::where() const
{
    std::string out = m_file;
    // No separator goes before the first part, so a context without a file starts with the object
    // or the field.
    auto append = [&out](const std::string& part) { out += (out.empty() ? "" : ": ") + part; };
    if (!m_object.empty())
        append("object '" + shortText(m_object) + "'");
    if (!m_field.empty())
        append("field '" + shortText(m_field) + "'");
    return out;
}

void LoadContext::fail(const std::string& what) const
{
    throw SceneLoadError(where() + ": " + what);
}

void FieldTraits<glm::quat>::read(const Json& j, glm::quat& v, LoadContext& ctx)
{
    // Read into a local first, so `v` is untouched when the array is wrong.
    glm::vec3 euler(0.0f);
    FieldTraits<glm::vec3>::read(j, euler, ctx);
    v = Transform::fromEuler(euler);
}

Json FieldTraits<glm::quat>::write(const glm::quat& v)
{
    return FieldTraits<glm::vec3>::write(Transform::toEuler(v));
}

} // namespace gh
