#include "menu/MenuTypes.h"

#include "menu/MenuScene.h"
#include "platform/reflect/TypeRegistry.h"

void registerMenuTypes(gh::TypeRegistry& types)
{
    types.add<MenuScene>("MenuScene");
}
