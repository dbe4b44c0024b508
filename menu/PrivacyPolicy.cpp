/*
 * Publishes one button operation that asks the link service for the page named "privacy", and does
 * nothing without that service.
 */
#include "menu/PrivacyPolicy.h"

#include "platform/app/LinkOpener.h"
#include "platform/core/Engine.h"
#include "platform/reflect/TypeBuilder.h"

void PrivacyPolicy::describe(gh::TypeBuilder<PrivacyPolicy>& t)
{
    t.operation("PrivacyPolicyButton", &PrivacyPolicy::PrivacyPolicyButton);
}

void PrivacyPolicy::PrivacyPolicyButton()
{
    if (gh::LinkOpener* links = engine().service<gh::LinkOpener>())
        links->openNamed("privacy");
}
