/*
 * Connects the render module to the engine's registries: component and value types by name, asset
 * loaders by asset type, and the reader of the "render" scene section. The loaders are kept by the
 * asset registry and run later, so what they need between calls (the game's texture maker, the
 * glTF reader) is captured in them. Each loader turns a name into an asset by trying its sources
 * in a fixed order.
 */
#include "platform/render/RenderTypes.h"

#include "platform/reflect/SceneFileReader.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/GltfMeshReader.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshCache.h"
#include "platform/render/MeshFile.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/ProceduralTextures.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RoadStrip.h"
#include "platform/render/TerrainMesh.h"
#include "platform/render/Texture.h"
#include "platform/render/TrailRenderer.h"

#include <filesystem>

namespace gh
{

void registerRenderTypes(TypeRegistry& types)
{
    types.add<MeshRenderer>("MeshRenderer");
    types.add<Camera>("Camera");
    types.add<Light>("Light");
    types.add<ParticleEmitter>("ParticleEmitter");
    types.add<TrailRenderer>("TrailRenderer");
    types.add<RoadStrip>("RoadStrip");
    types.add<TerrainMesh>("TerrainMesh");
    types.add<BlobShadow>("BlobShadow");
    // Values read from files: a material file, a mesh file, a scene's "render" section.
    types.add<Material>("Material");
    types.add<MeshFile>("MeshFile");
    types.add<RenderSettings>("RenderSettings");
}

void registerRenderAssets(AssetRegistry& assets, TextureMaker gameTextures)
{
    assets.setLoader<Material>(
        [](AssetRegistry& registry, const std::string& name, std::string& error) -> std::shared_ptr<Material>
        { return Material::load(registry, name, error); });
    assets.setLoader<Texture>(
        [gameTextures = std::move(gameTextures)](AssetRegistry& registry, const std::string& name,
                                                 std::string& error) -> std::shared_ptr<Texture>
        {
            namespace fs = std::filesystem;
            // The name is tried as written first, then with ".png" added. A file that exists
            // settles the matter: if it cannot be loaded, the result of loadPng() is returned and
            // no painted texture takes its place.
            for (const std::string& file : {name, name + ".png"})
                if (fs::is_regular_file(registry.path(file)))
                    return Texture::loadPng(registry.path(file), error);
            if (auto made = ProceduralTextures::make(name))
                return made;
            // The default argument is an empty function, and calling an empty std::function
            // throws, hence the test before the call. Names the engine paints itself never get
            // here, so the game cannot replace them.
            if (auto made = gameTextures ? gameTextures(name) : nullptr)
                return made;
            error = "texture '" + name + "': no file " + name + " (or .png) in " + registry.directory();
            return nullptr;
        });
    // One reader for the registry: the parts of a model, loaded one after another, parse its file once.
    assets.setLoader<Mesh>(
        [gltf = std::make_shared<GltfMeshReader>()](AssetRegistry& registry, const std::string& name,
                                                    std::string& error) -> std::shared_ptr<Mesh>
        {
            if (name == "primitives/box")
                return Mesh::box();
            if (name == "primitives/cylinder")
                return Mesh::cylinder();
            if (name == "primitives/lowcylinder") // twelve sides: for props placed by the hundred
                return Mesh::cylinder(0.5f, 2.0f, 12);
            if (name == "primitives/sphere")
                return Mesh::sphere();
            if (name == "primitives/plane")
                return Mesh::plane();
            if (name == "primitives/blob") // a 1 m square facing up, texture 0 … 1 across (contact shadows)
                return Mesh::plane(1.0f, 1, 1.0f);
            // Must follow the names above: it catches the primitives that matched none of them,
            // which would otherwise be looked up as mesh files and fail with a less helpful error.
            if (name.starts_with("primitives/"))
            {
                error = "mesh '" + name + "': no such primitive (box, cylinder, lowcylinder, sphere, plane, blob)";
                return nullptr;
            }
            // "meshes/truck.gltf#cab": the nodes named cab of a glTF file; "meshes/truck.glb": all of it.
            const size_t hash = name.find('#');
            // Without a '#', find() gives npos and substr() keeps the whole name. For
            // "meshes/truck.gltf#cab" the '#' is at index 17, so the file is "meshes/truck.gltf"
            // and the part "cab".
            const std::string file = name.substr(0, hash);
            if (file.ends_with(".gltf") || file.ends_with(".glb"))
            {
                // Merged model meshes are the same every run: kept in the cache folder when there is one.
                const MeshCache cache(registry.cacheDirectory() + "/meshes");
                // An empty part name asks for the whole model. With no cache folder set, the cache
                // built above would point at "/meshes", so nullptr is passed instead.
                return gltf->readPart(registry.path(file), hash == std::string::npos ? "" : name.substr(hash + 1),
                                      error, registry.cacheDirectory().empty() ? nullptr : &cache);
            }
            // The extension may be left out: "meshes/ramp" and "meshes/ramp.json" load the same
            // file.
            return Mesh::loadFile(registry.path(name.ends_with(".json") ? name : name + ".json"), error);
        });
}

void registerRenderSections(SceneFileReader& reader)
{
    reader.addSection("render", &RenderSettings::readSection);
}

} // namespace gh
