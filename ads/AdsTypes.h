#pragma once

namespace gh
{
class TypeRegistry;
}

/// Registers the ad service start-up components and the rewarded video.
void registerAdsTypes(gh::TypeRegistry& types);
