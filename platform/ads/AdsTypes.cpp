/*
 * Adds AdSettings to the type registry under the name AdSettings::load also uses.
 */
#include "platform/ads/AdsTypes.h"

#include "platform/ads/AdSettings.h"
#include "platform/reflect/TypeRegistry.h"

namespace gh
{

void registerAdsTypes(TypeRegistry& types)
{
    types.add<AdSettings>("AdSettings");
}

} // namespace gh
