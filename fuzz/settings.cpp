// The settings and data files the game reads as it starts: the first byte picks the reader, the rest is
// the file. 'A' ad settings (settings/ads.json), 'L' link addresses (settings/links.json), 'S' the save
// key phrase (settings/save.json), 'B' the build list (build.json), 'M' a material (materials/*.json),
// 'G' a mesh file (meshes/*.json), 'T' a glTF mesh (.gltf), 'N' a binary glTF mesh (.glb); any other byte
// picks one by its value. Each reader must refuse a bad
// file with a message (false, or SceneLoadError for the build list) and never throw anything else.

#include "content/RimTextures.h"
#include "fuzz/FuzzScratch.h"
#include "platform/ads/AdSettings.h"
#include "platform/app/LinkOpener.h"
#include "platform/core/Log.h"
#include "platform/core/SceneSource.h"
#include "platform/reflect/AssetRegistry.h"
#include "platform/reflect/SceneFileReader.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/render/GltfMeshReader.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderTypes.h"
#include "progress/Helper.h"

#include <string_view>

namespace
{
constexpr std::string_view kReaders = "ALSBMGTN";

std::filesystem::path folder;

void readAds(const std::string& file)
{
    gh::AdSettings settings;
    std::string error;
    (void)gh::AdSettings::load(file, settings, error);
}

void readLinks(const std::string& file)
{
    gh::Log log;
    log.setEcho(false);
    gh::LinkOpener links(log, false);
    std::string error;
    (void)links.loadSettings(file, error);
}

void readSaveKey(const std::string& file)
{
    std::string error;
    (void)Helper::loadSettings(file, error);
}

void readBuildList()
{
    gh::TypeRegistry types;
    gh::AssetRegistry assets((folder / "build").string());
    gh::SceneFileReader reader(types, assets);
    try
    {
        reader.loadBuildList();
    }
    catch (const gh::SceneLoadError&)
    {
    }
}

void readMaterial()
{
    gh::AssetRegistry assets(folder.string());
    gh::registerRenderAssets(assets, RimTextures::make);
    std::string error;
    (void)assets.get<gh::Material>("materials/fuzz", &error);
}

void readMesh(const std::string& file)
{
    std::string error;
    (void)gh::Mesh::loadFile(file, error);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    folder = gh::fuzz::scratchFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    std::size_t reader = kReaders.find(static_cast<char>(data[0]));
    if (reader == std::string_view::npos)
        reader = data[0] % kReaders.size();
    const std::uint8_t* body = data + 1;
    const std::size_t length = size - 1;
    switch (kReaders[reader])
    {
        case 'A':
            gh::fuzz::writeFile(folder / "ads.json", body, length);
            readAds((folder / "ads.json").string());
            break;
        case 'L':
            gh::fuzz::writeFile(folder / "links.json", body, length);
            readLinks((folder / "links.json").string());
            break;
        case 'S':
            gh::fuzz::writeFile(folder / "save.json", body, length);
            readSaveKey((folder / "save.json").string());
            break;
        case 'B':
            gh::fuzz::writeFile(folder / "build" / "build.json", body, length);
            readBuildList();
            break;
        case 'M':
            gh::fuzz::writeFile(folder / "materials" / "fuzz.json", body, length);
            readMaterial();
            break;
        case 'T':
        case 'N':
        {
            const auto file = folder / (kReaders[reader] == 'T' ? "model.gltf" : "model.glb");
            gh::fuzz::writeFile(file, body, length);
            std::string error;
            (void)gh::GltfMeshReader::read(file.string(), "", error);
            break;
        }
        default:
            gh::fuzz::writeFile(folder / "mesh.json", body, length);
            readMesh((folder / "mesh.json").string());
            break;
    }
    return 0;
}
