#pragma once

namespace gh
{
class TypeRegistry;
}

/// Registers the progress classes: SaveManager (its operations and record fields) and SaveState (its
/// statics).
void registerProgressTypes(gh::TypeRegistry& types);
