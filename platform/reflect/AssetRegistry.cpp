/*
 * Finds shared assets by type and name, running the type's loader on a miss and caching only
 * successes, so a failed name is tried again on the next request.
 */
#include "platform/reflect/AssetRegistry.h"

#include "platform/reflect/LoadContext.h"

namespace gh
{

bool AssetRegistry::isAssetName(std::string_view name, bool folders)
{
    // The explicit length 3 keeps the NUL in the set; without it the view would end before it.
    if (name.empty() || name.find("..") != std::string_view::npos ||
        name.find_first_of(std::string_view("\\:\0", 3)) != std::string_view::npos)
        return false;
    if (!folders)
        return name.find('/') == std::string_view::npos;
    // Matching "./" and "/." anywhere also refuses "a./b" and "a/.b", while ".b" passes.
    return name.front() != '/' && name.back() != '/' && name.find("//") == std::string_view::npos &&
           name.find("./") == std::string_view::npos && name.find("/.") == std::string_view::npos && name != ".";
}

std::shared_ptr<Asset> AssetRegistry::getErased(std::type_index type, const std::string& name, std::string& error)
{
    // Held while the loader runs, so other threads wait; being recursive, it lets a loader get
    // further assets on the same thread.
    std::lock_guard lock(m_mutex);
    // Searched before the name check, so assets stored by put may have names isAssetName refuses.
    auto cached = m_cache.find({type, name});
    if (cached != m_cache.end())
        return cached->second;
    // Every asset file is read from inside the asset folder, whatever a scene or prefab names.
    if (!isAssetName(name, true))
    {
        error = "asset '" + shortText(name) + "': not a name inside the asset folder";
        return nullptr;
    }
    auto loader = m_loaders.find(type);
    if (loader == m_loaders.end())
    {
        error = "asset '" + name + "': no loader for this kind of asset";
        return nullptr;
    }
    std::shared_ptr<Asset> asset = loader->second(*this, name, error);
    if (!asset)
    {
        if (error.empty())
            error = "asset '" + name + "' could not be loaded";
        return nullptr;
    }
    asset->setAssetName(name);
    m_cache[{type, name}] = asset;
    return asset;
}

} // namespace gh
