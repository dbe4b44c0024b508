#pragma once

namespace gh
{

class AssetRegistry;
class SceneFileReader;
class TypeRegistry;

/// Registers every engine subsystem's components, asset loaders and scene sections.
void registerPlatformTypes(TypeRegistry& types, AssetRegistry& assets, SceneFileReader& reader);

} // namespace gh
