/*
 * Loads materials from JSON files and describes their fields to the reflection system. describe()
 * ties each JSON name to a member, with its own traits for colours and for the shading word, and
 * load() uses that description to fill a new Material. Errors come back as text that starts with
 * the material's name.
 */
#include "platform/render/Material.h"

#include "platform/reflect/ObjectReader.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/render/Texture.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace gh
{

namespace
{
// A colour of 3 numbers (opaque) or 4 (with alpha).
struct ColorTraits
{
    static constexpr const char* kind = "colour";
    static void read(const Json& j, glm::vec4& v, LoadContext& ctx)
    {
        if (!j.is_array() || j.size() < 3 || j.size() > 4)
            ctx.fail("expected 3 or 4 numbers, got " + shortDump(j));
        // Starts at 1 in all four parts, so [1, 0, 0] becomes opaque red with alpha 1. The result
        // is copied to `v` only after the loop over the numbers.
        glm::vec4 c{1.0f};
        for (size_t i = 0; i < j.size(); ++i)
        {
            if (!j[i].is_number())
                ctx.fail("expected 3 or 4 numbers, got " + shortDump(j));
            c[static_cast<glm::length_t>(i)] = j[i].get<float>();
        }
        v = c;
    }
    static Json write(const glm::vec4& v) { return FieldTraits<glm::vec4>::write(v); }
};

// The shading as a word: "lit" or "unlit".
struct ShadingTraits
{
    static constexpr const char* kind = "\"lit\" | \"unlit\"";
    // The JSON value is compared directly with the words, so a number or an object matches neither
    // and ends in the same error as an unknown word.
    static void read(const Json& j, Shading& v, LoadContext& ctx)
    {
        if (j == "lit")
            v = Shading::Lit;
        else if (j == "unlit")
            v = Shading::Unlit;
        else
            ctx.fail("expected \"lit\" or \"unlit\", got " + shortDump(j));
    }
    static Json write(const Shading& v) { return v == Shading::Lit ? "lit" : "unlit"; }
};

template <typename T> using Traits = FieldTraits<T>;
} // namespace

std::shared_ptr<Material> Material::clone() const
{
    // The copy takes over the asset name too, so it is renamed: "sand" becomes "sand (copy)".
    auto copy = std::make_shared<Material>(*this);
    copy->setAssetName(assetName() + " (copy)");
    return copy;
}

void Material::describe(TypeBuilder<Material>& t)
{
    using M = Material;
    // The JSON names are part of the file format and may differ from the members, as with "offset"
    // for mainTextureOffset; renaming one here would stop existing files from matching.
    t.fieldAs<ShadingTraits>("shading", &M::shading).fieldAs<ColorTraits>("color", &M::color);
    t.field("mainTexture", &M::mainTexture);
    t.field("offset", &M::mainTextureOffset).field("scale", &M::mainTextureScale);
    t.field("glossiness", &M::glossiness).field("decal", &M::decal);
    // Naming the terrain block switches terrain colouring on.
    t.block("terrain", "", [](M& m) { m.terrain.enabled = true; });
    // A plain member pointer cannot name a member of the nested terrain block, so these fields use
    // a function. It must return a reference (auto&), or values would be written to a copy.
    t.fieldAt<Traits<glm::vec3>>(
        "terrain.grass", [](M & m) -> auto& { return m.terrain.grass; });
    t.fieldAt<Traits<glm::vec3>>(
        "terrain.dirt", [](M & m) -> auto& { return m.terrain.dirt; });
    t.fieldAt<Traits<glm::vec3>>(
        "terrain.rock", [](M & m) -> auto& { return m.terrain.rock; });
    t.fieldAt<Traits<glm::vec3>>(
        "terrain.sand", [](M & m) -> auto& { return m.terrain.sand; });
    t.fieldAt<Traits<float>>(
        "terrain.dirtSlope", [](M & m) -> auto& { return m.terrain.dirtSlope; });
    t.fieldAt<Traits<float>>(
        "terrain.rockSlope", [](M & m) -> auto& { return m.terrain.rockSlope; });
    t.fieldAt<Traits<float>>(
        "terrain.sandLevel", [](M & m) -> auto& { return m.terrain.sandLevel; });
    t.fieldAt<Traits<float>>(
        "terrain.sandBlend", [](M & m) -> auto& { return m.terrain.sandBlend; });
}

std::shared_ptr<Material> Material::load(AssetRegistry& assets, const std::string& name, std::string& error)
{
    // The name may come with or without its ending: "sand" and "sand.json" both open "sand.json".
    const std::string file = name.ends_with(".json") ? name : name + ".json";
    std::ifstream in(assets.path(file));
    if (!in)
    {
        error = "material '" + name + "': cannot open " + file;
        return nullptr;
    }
    // With exceptions turned off, broken JSON gives a discarded value, which the next check turns
    // into an error message.
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object())
    {
        error = "material '" + name + "': " + file + " is not a JSON object";
        return nullptr;
    }
    auto material = std::make_shared<Material>();
    LoadContext ctx(&assets, "material '" + name + "'");
    // On failure the partly filled material is dropped, so the caller gets either a completely
    // read one or nullptr with `error`.
    if (!ObjectReader(describeType<Material>("Material")).tryRead(doc, FieldTarget::value(*material), ctx, error))
        return nullptr;
    return material;
}

} // namespace gh
