#pragma once

namespace gh
{

class TypeRegistry;

/// Registers the values the ads read from files: AdSettings (settings/ads.json).
void registerAdsTypes(TypeRegistry& types);

} // namespace gh
