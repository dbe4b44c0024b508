#pragma once

namespace gh
{

class TypeRegistry;

/// Registers the vehicle components (wheel effects, camera rigs) for scene files.
void registerVehiclesTypes(TypeRegistry& types);

} // namespace gh
