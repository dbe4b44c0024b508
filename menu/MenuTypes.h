#pragma once

namespace gh
{
class TypeRegistry;
}

/// Registers the menu controller.
void registerMenuTypes(gh::TypeRegistry& types);
