#pragma once

namespace gh
{
class TypeRegistry;
}

/// Registers the level managers, the fade-in, the race triggers and the level-building components.
void registerLevelsTypes(gh::TypeRegistry& types);
