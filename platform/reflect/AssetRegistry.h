#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <typeindex>

namespace gh
{

/// Base of shared assets (materials, textures, sound clips): each knows the name it is registered under.
class Asset
{
public:
    virtual ~Asset() = default;
    [[nodiscard]] const std::string& assetName() const { return m_assetName; }
    void setAssetName(std::string name) { m_assetName = std::move(name); }

private:
    std::string m_assetName;
};

/// The assets of the game by type and name, loaded once and shared by every field that names them.
/// Each subsystem registers a loader for its asset types. Safe to use from the scene loader thread;
/// loaders must not touch the GPU or the audio device (they upload lazily on the main thread).
class AssetRegistry
{
public:
    /// Reads `name` (relative to the asset folder) into an asset, or returns nullptr and sets `error`.
    template <typename T>
    using Loader =
        std::function<std::shared_ptr<T>(AssetRegistry& registry, const std::string& name, std::string& error)>;

    explicit AssetRegistry(std::string directory) : m_directory(std::move(directory)) {}

    /// The asset folder (holds scenes/, prefabs/, build.json, textures/ …).
    [[nodiscard]] const std::string& directory() const { return m_directory; }
    /// Whether `name` names a file inside one folder of the assets: not empty, no "..", no '\\', ':' or NUL,
    /// and '/' only between non-empty folder names when `folders` allows them. Scene and prefab names pass it
    /// before any file is opened, so no name reaches outside its folder.
    [[nodiscard]] static bool isAssetName(std::string_view name, bool folders);
    /// A folder where loaders may keep what they derive from asset files between runs (empty: none). Set
    /// it before anything is loaded.
    [[nodiscard]] const std::string& cacheDirectory() const { return m_cacheDirectory; }
    void setCacheDirectory(std::string directory) { m_cacheDirectory = std::move(directory); }
    /// The full path of a file in the asset folder.
    [[nodiscard]] std::string path(const std::string& relative) const { return m_directory + "/" + relative; }

    template <typename T> void setLoader(Loader<T> loader)
    {
        std::lock_guard lock(m_mutex);
        m_loaders[std::type_index(typeid(T))] = [loader = std::move(loader)](AssetRegistry& r, const std::string& n,
                                                                             std::string& e) -> std::shared_ptr<Asset>
        { return loader(r, n, e); };
    }

    /// The asset of type T named `name`, loading it on first use; nullptr (and `error`) when it cannot be had.
    template <typename T> std::shared_ptr<T> get(const std::string& name, std::string* error = nullptr)
    {
        std::string why;
        auto asset = std::dynamic_pointer_cast<T>(getErased(std::type_index(typeid(T)), name, why));
        if (!asset && error)
            *error = why.empty() ? "asset '" + name + "' is not of the expected type" : why;
        return asset;
    }

    /// Registers an asset made by code under `name` (replacing any earlier one).
    template <typename T> void put(const std::string& name, std::shared_ptr<T> asset)
    {
        std::lock_guard lock(m_mutex);
        asset->setAssetName(name);
        m_cache[{std::type_index(typeid(T)), name}] = std::move(asset);
    }

private:
    using ErasedLoader = std::function<std::shared_ptr<Asset>(AssetRegistry&, const std::string&, std::string&)>;

    std::shared_ptr<Asset> getErased(std::type_index type, const std::string& name, std::string& error);

    std::string m_directory;
    std::string m_cacheDirectory;
    std::recursive_mutex m_mutex;
    std::map<std::type_index, ErasedLoader> m_loaders;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<Asset>> m_cache;
};

} // namespace gh
