#pragma once

namespace gh
{

class TypeRegistry;

/// Registers the on-screen input package: SteerButton, SteeringWheel, EscapeAction.
void registerInputTypes(TypeRegistry& types);

} // namespace gh
