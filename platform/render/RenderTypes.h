#pragma once

#include <functional>
#include <memory>
#include <string>

namespace gh
{

class AssetRegistry;
class SceneFileReader;
class Texture;
class TypeRegistry;

/// Makes a texture by code for an asset name ("textures/rim1"), or returns nullptr for a name it does not make.
using TextureMaker = std::function<std::shared_ptr<Texture>(const std::string& name)>;

/// Registers the render components: MeshRenderer, Camera, Light, ParticleEmitter, TrailRenderer,
/// RoadStrip, TerrainMesh, BlobShadow; and the values read from files: Material, MeshFile, RenderSettings.
void registerRenderTypes(TypeRegistry& types);

/// Loaders for Material ("materials/NAME": a JSON file), Texture ("textures/NAME.png", else one the engine
/// paints (ProceduralTextures), else one `gameTextures` makes) and Mesh ("primitives/box|cylinder|sphere|plane",
/// or a mesh file of ours).
void registerRenderAssets(AssetRegistry& assets, TextureMaker gameTextures = {});

/// The scene section "render" (sky, fog, sun, ambient).
void registerRenderSections(SceneFileReader& reader);

} // namespace gh
