#pragma once

namespace gh
{

/// What a load asks the ad network for. The game's requests are built empty: no targeting, no extras.
struct AdRequest
{
};

} // namespace gh
