#pragma once

#include "platform/core/Component.h"

/// Starts the ad service when it starts, with a completion callback that does nothing.
class InitializeAds : public gh::Component
{
public:
    void start() override;
};
