/*
 * Registers the menu's four component types under the names by which the type registry knows them,
 * which must stay unique.
 */
#include "menu/MenuTypes.h"

#include "menu/MenuScene.h"
#include "menu/PrivacyPolicy.h"
#include "menu/ShowroomInfo.h"
#include "menu/ShowroomStand.h"
#include "platform/reflect/TypeRegistry.h"

void registerMenuTypes(gh::TypeRegistry& types)
{
    types.add<MenuScene>("MenuScene");
    types.add<PrivacyPolicy>("PrivacyPolicy");
    types.add<ShowroomInfo>("ShowroomInfo");
    types.add<ShowroomStand>("ShowroomStand");
}
