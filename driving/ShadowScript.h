#pragma once

#include "platform/core/Component.h"
#include "platform/reflect/TypeBuilderFwd.h"

/// Once, when it starts: switches shadows off and brings the main camera's far clip plane in to 42 m.
class ShadowScript : public gh::Component
{
public:
    static void describe(gh::TypeBuilder<ShadowScript>&) {}
    void start() override;
};
