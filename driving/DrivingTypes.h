#pragma once

namespace gh
{
class TypeRegistry;
}

/// Registers the components of the driving folder (drive model, input, pedals, computer driver, cameras, motion).
void registerDrivingTypes(gh::TypeRegistry& types);
