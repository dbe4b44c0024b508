#pragma once

#include <string>

namespace gh
{

/// What the network grants for a rewarded video watched to its end, as set up for the ad unit.
struct AdReward
{
    std::string type;    ///< the reward's name at the network ("gold")
    double amount = 0.0; ///< how much of it; the network may report fractions
};

} // namespace gh
