#pragma once

namespace gh
{
class TypeRegistry;
}

/// Registers the open-world, slalom and practice components.
void registerGameplayTypes(gh::TypeRegistry& types);
