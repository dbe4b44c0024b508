#pragma once

namespace gh
{

class AssetRegistry;
class SceneFileReader;
class TypeRegistry;

/// Registers the render components: MeshRenderer, Camera, Light, ParticleEmitter, TrailRenderer,
/// RoadStrip, TerrainMesh, BlobShadow; and the values read from files: Material, MeshFile, RenderSettings.
void registerRenderTypes(TypeRegistry& types);

/// Loaders for Material ("materials/NAME": a JSON file), Texture ("textures/NAME.png", or one that the
/// game makes by code) and Mesh ("primitives/box|cylinder|sphere|plane", or a mesh file of ours).
void registerRenderAssets(AssetRegistry& assets);

/// The scene section "render" (sky, fog, sun, ambient).
void registerRenderSections(SceneFileReader& reader);

} // namespace gh
