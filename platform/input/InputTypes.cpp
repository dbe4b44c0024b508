/*
 * Hands the two on-screen steering types and the escape action to the type registry under their
 * own class names.
 */
#include "platform/input/InputTypes.h"

#include "platform/input/EscapeAction.h"
#include "platform/input/SteerButton.h"
#include "platform/input/SteeringWheel.h"
#include "platform/reflect/TypeRegistry.h"

namespace gh
{

void registerInputTypes(TypeRegistry& types)
{
    types.add<SteerButton>("SteerButton");
    types.add<SteeringWheel>("SteeringWheel");
    types.add<EscapeAction>("EscapeAction");
}

} // namespace gh
