#include "platform/render/Material.h"

#include "platform/reflect/LoadContext.h"
#include "platform/render/Texture.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace gh
{

namespace
{
bool readVector(const nlohmann::json& j, int minSize, int maxSize, float* out)
{
    if (!j.is_array() || static_cast<int>(j.size()) < minSize || static_cast<int>(j.size()) > maxSize)
        return false;
    for (size_t i = 0; i < j.size(); ++i)
    {
        if (!j[i].is_number())
            return false;
        out[i] = j[i].get<float>();
    }
    return true;
}
// Reads a "terrain" block; false and `error` (after `where`) on a bad value.
bool readTerrain(const nlohmann::json& j, TerrainColors& out, const std::string& where, std::string& error)
{
    if (!j.is_object())
    {
        error = where + "expected an object, got " + shortDump(j);
        return false;
    }
    out.enabled = true;
    for (const auto& [key, value] : j.items())
    {
        glm::vec3* colour = key == "grass"  ? &out.grass
                            : key == "dirt" ? &out.dirt
                            : key == "rock" ? &out.rock
                            : key == "sand" ? &out.sand
                                            : nullptr;
        float* number = key == "dirtSlope"   ? &out.dirtSlope
                        : key == "rockSlope" ? &out.rockSlope
                        : key == "sandLevel" ? &out.sandLevel
                        : key == "sandBlend" ? &out.sandBlend
                                             : nullptr;
        if (colour && !readVector(value, 3, 3, &colour->x))
            error = where + "'" + key + "': expected 3 numbers, got " + shortDump(value);
        else if (number && value.is_number())
            *number = value.get<float>();
        else if (number)
            error = where + "'" + key + "': expected a number, got " + shortDump(value);
        else if (!colour)
            error = where + "unknown key '" + key + "'";
        if (!error.empty())
            return false;
    }
    return true;
}
} // namespace

std::shared_ptr<Material> Material::clone() const
{
    auto copy = std::make_shared<Material>(*this);
    copy->setAssetName(assetName() + " (copy)");
    return copy;
}

std::shared_ptr<Material> Material::load(AssetRegistry& assets, const std::string& name, std::string& error)
{
    const std::string file = name.ends_with(".json") ? name : name + ".json";
    std::ifstream in(assets.path(file));
    if (!in)
    {
        error = "material '" + name + "': cannot open " + file;
        return nullptr;
    }
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object())
    {
        error = "material '" + name + "': " + file + " is not a JSON object";
        return nullptr;
    }
    auto material = std::make_shared<Material>();
    for (const auto& [key, value] : doc.items())
    {
        const std::string where = "material '" + name + "': field '" + key + "': ";
        if (key == "shading")
        {
            if (value == "lit")
                material->shading = Shading::Lit;
            else if (value == "unlit")
                material->shading = Shading::Unlit;
            else
            {
                error = where + "expected \"lit\" or \"unlit\", got " + shortDump(value);
                return nullptr;
            }
        }
        else if (key == "color")
        {
            glm::vec4 c{1.0f};
            if (!readVector(value, 3, 4, &c.x))
            {
                error = where + "expected 3 or 4 numbers, got " + shortDump(value);
                return nullptr;
            }
            material->color = c;
        }
        else if (key == "offset" || key == "scale")
        {
            glm::vec2 v{0.0f};
            if (!readVector(value, 2, 2, &v.x))
            {
                error = where + "expected 2 numbers, got " + shortDump(value);
                return nullptr;
            }
            (key == "offset" ? material->mainTextureOffset : material->mainTextureScale) = v;
        }
        else if (key == "glossiness")
        {
            if (!value.is_number())
            {
                error = where + "expected a number, got " + shortDump(value);
                return nullptr;
            }
            material->glossiness = value.get<float>();
        }
        else if (key == "decal")
        {
            if (!value.is_boolean())
            {
                error = where + "expected true or false, got " + shortDump(value);
                return nullptr;
            }
            material->decal = value.get<bool>();
        }
        else if (key == "terrain")
        {
            if (!readTerrain(value, material->terrain, where, error))
                return nullptr;
        }
        else if (key == "mainTexture")
        {
            if (!value.is_string())
            {
                error = where + "expected a texture name, got " + shortDump(value);
                return nullptr;
            }
            std::string why;
            material->mainTexture = assets.get<Texture>(value.get<std::string>(), &why);
            if (!material->mainTexture)
            {
                error = where + why;
                return nullptr;
            }
        }
        else
        {
            error = "material '" + name + "': unknown field '" + key + "'";
            return nullptr;
        }
    }
    return material;
}

} // namespace gh
