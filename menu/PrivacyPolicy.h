#pragma once

#include "platform/core/Component.h"
#include "platform/reflect/TypeBuilderFwd.h"

/// The privacy-policy button: opens the game's privacy policy page with the system's handler.
class PrivacyPolicy : public gh::Component
{
public:
    static void describe(gh::TypeBuilder<PrivacyPolicy>& t);
    void PrivacyPolicyButton();
};
