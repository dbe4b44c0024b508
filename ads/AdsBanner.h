#pragma once

#include "platform/core/Component.h"

/// Starts the ad service with the application identifier when it starts; it shows no banner.
class AdsBanner : public gh::Component
{
public:
    void start() override;
};
