#pragma once

namespace gh
{
class TypeRegistry;
}

/// Registers the progress classes: SaveManager (its operations and record fields), SaveState (its
/// statics) and SaveSettings (the save settings file).
void registerProgressTypes(gh::TypeRegistry& types);
