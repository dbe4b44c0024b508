/*
 * Hands the three progress classes to the registry, each under its own class name as text.
 */
#include "progress/ProgressTypes.h"

#include "platform/reflect/TypeRegistry.h"
#include "progress/SaveManager.h"
#include "progress/SaveSettings.h"
#include "progress/SaveState.h"

void registerProgressTypes(gh::TypeRegistry& types)
{
    types.add<SaveManager>("SaveManager");
    types.add<SaveState>("SaveState");
    types.add<SaveSettings>("SaveSettings");
}
