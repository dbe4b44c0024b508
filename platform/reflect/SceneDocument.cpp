/*
 * Reads JSON scene and prefab files and flattens nested objects and prefab instances into one list
 * of plain entries with unique ids. expand() starts the walk; expandObject() emits a plain object
 * or passes a prefab instance to expandInstance(), and both go on to the children. The Walk
 * carries the nesting depth and the chain of open prefabs through the recursion, which bounds it
 * and catches prefabs that include themselves. Parsed prefabs are cached behind a mutex.
 */
#include "platform/reflect/SceneDocument.h"

#include "platform/core/SceneSource.h"
#include "platform/reflect/AssetRegistry.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

namespace gh
{

namespace
{
// Shared by object entries and overrides; a key outside this set fails instead of being ignored.
const std::set<std::string> kObjectKeys = {"id",       "name",      "tag",    "active",     "parent",
                                           "position", "rotation",  "scale",  "components", "children",
                                           "prefab",   "overrides", "comment"};

// An empty id leaves the object part out, for errors found before the id is known.
[[noreturn]] void fail(const std::string& file, const std::string& id, const std::string& what)
{
    throw SceneLoadError(file + (id.empty() ? "" : ": object '" + shortText(id) + "'") + ": " + what);
}

[[noreturn]] void fail(const std::string& file, const std::string& id, const std::string& field,
                       const std::string& what)
{
    fail(file, id, "field '" + shortText(field) + "': " + what);
}

/// Parses JSON text, refusing values nested deeper than `maxDepth` before the parser builds them; the error
/// names the object (its "id") and the field being read there.
Json parseLimited(const std::string& text, const std::string& file, int maxDepth)
{
    // One open object or array. The key is the last one read in it; id and type are filled in when
    // their strings pass by.
    struct Frame
    {
        bool isObject = false;
        std::string key;
        std::string id;
        std::string type;
    };
    std::vector<Frame> frames;
    auto tooDeep = [&]()
    {
        std::string id;
        std::string field;
        // Goes from the outermost frame inwards, so the innermost id and field win. Only what came
        // before the deep value in the text is known: an "id" written after it cannot be named.
        for (const Frame& f : frames)
        {
            if (!f.id.empty())
                id = f.id;
            if (f.isObject && !f.key.empty())
                field = f.type.empty() ? f.key : f.type + "." + f.key;
        }
        const std::string what = "values nest deeper than " + std::to_string(maxDepth) + " levels";
        if (field.empty())
            fail(file, id, what);
        fail(file, id, field, what);
    };
    const Json::parser_callback_t callback = [&](int, Json::parse_event_t event, Json& parsed)
    {
        switch (event)
        {
            case Json::parse_event_t::object_start:
            case Json::parse_event_t::array_start:
                // The frames are the containers still open. With maxDepth 2, "[[1]]" passes, while
                // the third "[" of "[[[1]]]" finds two frames and fails.
                if (static_cast<int>(frames.size()) >= maxDepth)
                    tooDeep();
                frames.push_back({event == Json::parse_event_t::object_start, {}, {}, {}});
                break;
            case Json::parse_event_t::object_end:
            case Json::parse_event_t::array_end:
                frames.pop_back();
                break;
            case Json::parse_event_t::key:
                frames.back().key = parsed.get<std::string>();
                break;
            case Json::parse_event_t::value:
                // The stack is empty when the whole text is a single value. Strings inside an
                // array are skipped, since no key belongs to them.
                if (!frames.empty() && frames.back().isObject && parsed.is_string())
                {
                    if (frames.back().key == "id")
                        frames.back().id = parsed.get<std::string>();
                    else if (frames.back().key == "type")
                        frames.back().type = parsed.get<std::string>();
                }
                break;
        }
        return true;
    };
    return Json::parse(text, callback);
}

void checkKeys(const Json& object, const std::string& file, const std::string& id)
{
    // Must come before items() is used as keys, as an array or a plain value has no named keys to
    // check.
    if (!object.is_object())
        fail(file, id, "an object entry must be a JSON object, got " + shortDump(object));
    for (const auto& [key, value] : object.items())
        if (!kObjectKeys.contains(key))
            fail(file, id, "unknown key '" + shortText(key) + "'");
}

/// Rewrites "#local" references of a prefab into "#INSTANCE/local" (or "#INSTANCE" for the root).
void rewriteReferences(Json& value, const std::map<std::string, std::string>& ids)
{
    if (value.is_string())
    {
        const std::string& s = value.get_ref<const std::string&>();
        // Only a string that is "#" plus a known local id changes. Anything else, such as a
        // reference to an object outside the prefab, stays as written.
        if (s.size() > 1 && s[0] == '#')
            if (auto it = ids.find(s.substr(1)); it != ids.end())
                value = "#" + it->second;
    }
    else if (value.is_array() || value.is_object())
    {
        for (auto& child : value)
            rewriteReferences(child, ids);
    }
}

/// Merges component overrides into a component list: same type merges field by field, else appended.
void mergeComponents(Json& components, const Json& overrides, const std::string& file, const std::string& id)
{
    if (!overrides.is_array())
        fail(file, id, "'components' must be an array");
    for (const auto& over : overrides)
    {
        if (!over.is_object() || !over.contains("type") || !over["type"].is_string())
            fail(file, id, "every component needs a \"type\" text, got " + shortDump(over));
        bool merged = false;
        // Only the first component of a type is merged into. A key in the override replaces the
        // old value whole, even when both are objects; keys it does not name are kept.
        for (auto& existing : components)
            if (existing["type"] == over["type"])
            {
                for (const auto& [key, value] : over.items())
                    existing[key] = value;
                merged = true;
                break;
            }
        if (!merged)
            components.push_back(over);
    }
}

/// Applies plain object keys of an override onto an entry (components merged).
void applyOverride(Json& entry, const Json& over, const std::string& file, const std::string& id)
{
    for (const auto& [key, value] : over.items())
    {
        // The skipped keys must not reach the entry: its id is already final, and an instance's
        // "prefab", "overrides" and "children" are handled by expandInstance.
        if (key == "components")
            mergeComponents(entry["components"], value, file, id);
        else if (key == "id" || key == "prefab" || key == "overrides" || key == "children" || key == "comment")
            continue;
        else
            entry[key] = value;
    }
}
} // namespace

Json SceneDocument::readFile(const std::string& relativePath) const
{
    const std::string path = m_assets.path(relativePath);
    std::ifstream in(path);
    if (!in)
        throw SceneLoadError(path + ": file not found");
    std::stringstream text;
    text << in.rdbuf();
    try
    {
        return parseLimited(text.str(), path, kMaxValueDepth);
    }
    catch (const Json::exception& e)
    {
        // Parse errors, and numbers too large for a double (out_of_range), which the parser throws apart.
        throw SceneLoadError(path + ": not valid JSON: " + shortText(e.what(), 3 * kQuotedLength));
    }
}

const Json& SceneDocument::prefab(const std::string& name, const std::string& file)
{
    // Held while the file is read too, so two threads asking for the same prefab parse it once. A
    // prefab that fails to load is not stored, and the next request reads it again.
    std::lock_guard lock(m_mutex);
    auto it = m_prefabs.find(name);
    if (it != m_prefabs.end())
        return it->second;
    Json doc;
    try
    {
        doc = readFile("prefabs/" + name + ".json");
    }
    catch (const SceneLoadError& e)
    {
        throw SceneLoadError(file + ": prefab '" + name + "': " + e.what());
    }
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array() || doc["objects"].empty())
        throw SceneLoadError(m_assets.path("prefabs/" + name + ".json") +
                             ": a prefab needs a non-empty \"objects\" list");
    // The caller keeps this reference after the lock is gone and while nested prefabs are added,
    // so stored documents must stay in place and unchanged.
    return m_prefabs.emplace(name, std::move(doc)).first->second;
}

std::vector<ObjectEntry> SceneDocument::expand(const Json& objects, const std::string& file)
{
    if (!objects.is_array())
        throw SceneLoadError(file + ": \"objects\" must be an array");
    std::vector<ObjectEntry> out;
    int anonymous = 0;
    Walk walk;
    for (const auto& object : objects)
        expandObject(object, file, "", out, anonymous, walk);
    // Checked at the end because prefab objects get their final ids only during the expansion.
    // Generated ids take part as well.
    std::set<std::string> seen;
    for (const auto& entry : out)
        if (!seen.insert(entry.object["id"].get<std::string>()).second)
            fail(entry.file, entry.object["id"].get<std::string>(), "the id is used twice in the scene");
    return out;
}

void SceneDocument::expandObject(const Json& object, const std::string& file, const std::string& parentRef,
                                 std::vector<ObjectEntry>& out, int& anonymous, Walk& walk)
{
    std::string id;
    // The id is taken before the keys are checked, so that checkKeys can name the object. A value
    // that is not an object passes by here and is refused there.
    if (object.is_object() && object.contains("id"))
    {
        if (!object["id"].is_string() || object["id"].get<std::string>().empty())
            fail(file, "", "\"id\" must be a non-empty text, got " + shortDump(object["id"]));
        id = object["id"].get<std::string>();
    }
    checkKeys(object, file, id);
    // Objects without an id become "_0", "_1" and so on, in the order they are met.
    if (id.empty())
        id = "_" + std::to_string(anonymous++);

    if (object.contains("prefab"))
    {
        expandInstance(object, file, id, parentRef, out, anonymous, walk);
        return;
    }
    if (object.contains("overrides"))
        fail(file, id, "'overrides' is only for prefab instances");

    Json entry = Json::object();
    for (const auto& [key, value] : object.items())
        if (key != "children" && key != "comment")
            entry[key] = value;
    entry["id"] = id;
    // An object with a written id takes it as its name; one with a generated id is called
    // "Object".
    if (!entry.contains("name"))
        entry["name"] = object.contains("id") ? id : std::string("Object");
    // A written "parent" wins over the nesting, even when it is null.
    if (!entry.contains("parent") && !parentRef.empty())
        entry["parent"] = parentRef;
    if (!entry.contains("components"))
        entry["components"] = Json::array();
    else if (!entry["components"].is_array())
        fail(file, id, "'components' must be an array");
    // Later code reads component["type"] as a string without checking, so it is settled here.
    for (const auto& component : entry["components"])
        if (!component.is_object() || !component.contains("type") || !component["type"].is_string())
            fail(file, id, "every component needs a \"type\" text, got " + shortDump(component));
    // Added before its children, so an object comes ahead of everything nested in it.
    // expandInstance relies on this to find the root at the front.
    out.push_back({std::move(entry), file});

    expandChildren(object, file, id, out, anonymous, walk);
}

void SceneDocument::expandChildren(const Json& object, const std::string& file, const std::string& id,
                                   std::vector<ObjectEntry>& out, int& anonymous, Walk& walk)
{
    if (!object.contains("children"))
        return;
    if (!object["children"].is_array())
        fail(file, id, "'children' must be an array");
    // An empty list adds no level, so it is allowed at the deepest one.
    if (object["children"].empty())
        return;
    if (walk.depth >= kMaxNesting)
        fail(file, id, "children", "objects nest deeper than " + std::to_string(kMaxNesting) + " levels");
    ++walk.depth;
    for (const auto& child : object["children"])
        expandObject(child, file, "#" + id, out, anonymous, walk);
    // Not reached when a child throws, which does no harm: the Walk belongs to the one expand()
    // call that fails with it.
    --walk.depth;
}

void SceneDocument::expandInstance(const Json& object, const std::string& file, const std::string& id,
                                   const std::string& parentRef, std::vector<ObjectEntry>& out, int& anonymous,
                                   Walk& walk)
{
    if (!object["prefab"].is_string())
        fail(file, id, "'prefab' must be a prefab name, got " + shortDump(object["prefab"]));
    const std::string name = object["prefab"].get<std::string>();
    // Checked before the name becomes part of a file path.
    if (!AssetRegistry::isAssetName(name, true))
        fail(file, id, "prefab", "not a prefab name: \"" + shortText(name) + "\"");
    // The list holds only the prefabs being expanded right now, so using one twice side by side is
    // fine. If a contains b and b contains a, the message shows "a -> b -> a".
    if (std::find(walk.prefabs.begin(), walk.prefabs.end(), name) != walk.prefabs.end())
    {
        std::string chain;
        for (auto it = std::find(walk.prefabs.begin(), walk.prefabs.end(), name); it != walk.prefabs.end(); ++it)
            chain += *it + " -> ";
        fail(file, id, "prefab", "prefab '" + name + "' includes itself (" + shortText(chain + name) + ")");
    }
    if (walk.depth >= kMaxNesting)
        fail(file, id, "prefab", "objects nest deeper than " + std::to_string(kMaxNesting) + " levels");
    const std::string prefabFile = m_assets.path("prefabs/" + name + ".json");
    const Json& doc = prefab(name, file);

    // The prefab's own objects, expanded on their own one level deeper, then given instance ids.
    std::vector<ObjectEntry> inner;
    // A counter of its own gives the prefab's unnamed objects the same local ids in every
    // instance, whatever else the scene contains.
    int innerAnonymous = 0;
    walk.prefabs.push_back(name);
    ++walk.depth;
    for (const auto& o : doc["objects"])
        expandObject(o, prefabFile, "", inner, innerAnonymous, walk);
    --walk.depth;
    walk.prefabs.pop_back();
    std::map<std::string, std::string> ids;
    // There is always a first entry: prefab() refuses an empty list, and each object adds at least
    // one.
    const std::string rootLocal = inner.front().object["id"].get<std::string>();
    for (const auto& e : inner)
    {
        const std::string local = e.object["id"].get<std::string>();
        // For an instance "car1" of a prefab with root "car", "car" becomes "car1" and "wheel"
        // becomes "car1/wheel". Nested instances add up: "axle/bolt" becomes "car1/axle/bolt".
        ids[local] = local == rootLocal ? id : id + "/" + local;
    }
    for (auto& e : inner)
    {
        // Done before the overrides are applied, so a "#wheel" written in this instance's
        // overrides is not turned into "#car1/wheel"; it keeps the meaning it has in the file that
        // holds the instance.
        rewriteReferences(e.object, ids);
        e.object["id"] = ids[e.object["id"].get<std::string>()];
    }

    // The instance's keys override the root; "overrides" reach the rest.
    Json& root = inner.front().object;
    // A root named like its local id most likely got that name by default, so the instance's
    // written id replaces it. Any other name in the prefab is kept unless the instance gives its
    // own.
    if (root.contains("name") && root["name"] == rootLocal && !object.contains("name"))
        root["name"] = object.contains("id") ? id : rootLocal;
    applyOverride(root, object, file, id);
    // A parent in the prefab's root does not count for an instance: without a "parent" of its own,
    // the instance hangs where it is nested, or at the top.
    if (!object.contains("parent"))
    {
        if (parentRef.empty())
            root.erase("parent");
        else
            root["parent"] = parentRef;
    }
    if (object.contains("overrides"))
    {
        if (!object["overrides"].is_object())
            fail(file, id, "'overrides' must map prefab ids to object keys");
        // The keys are ids as seen inside the prefab, including the root and objects of nested
        // prefabs such as "axle/bolt". These come after the instance's own keys, so for the root
        // they win.
        for (const auto& [local, over] : object["overrides"].items())
        {
            auto it = ids.find(local);
            if (it == ids.end())
                fail(file, id, "overrides: prefab '" + name + "' has no object with id '" + shortText(local) + "'");
            checkKeys(over, file, id + "/" + local);
            // The entries already carry their final ids, so the match is on the mapped id and not
            // on the local one.
            for (auto& e : inner)
                if (e.object["id"] == it->second)
                    applyOverride(e.object, over, file, it->second);
        }
    }
    // Each entry keeps the file it came from, so later errors in it name the prefab file.
    for (auto& e : inner)
        out.push_back(std::move(e));

    // Children written on the instance hang under the prefab's root, which now carries the
    // instance's id.
    expandChildren(object, file, id, out, anonymous, walk);
}

} // namespace gh
