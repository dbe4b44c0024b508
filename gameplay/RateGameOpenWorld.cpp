/*
 * Keeps the rating panel hidden from the start and lets both buttons end in the same clean-up,
 * with the box destroyed and the panel hidden. The rate button adds the store page.
 */
#include "gameplay/RateGameOpenWorld.h"

#include "platform/app/LinkOpener.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/reflect/TypeBuilder.h"

void RateGameOpenWorld::describe(gh::TypeBuilder<RateGameOpenWorld>& t)
{
    t.field("RatePannel", &RateGameOpenWorld::RatePannel)
        .field("rateBox", &RateGameOpenWorld::rateBox)
        .operation("RateGameOpenW", &RateGameOpenWorld::RateGameOpenW)
        .operation("CloseRatePannelOpenW", &RateGameOpenWorld::CloseRatePannelOpenW);
}

void RateGameOpenWorld::start()
{
    setActive(RatePannel, false);
}

void RateGameOpenWorld::RateGameOpenW()
{
    // Closing comes first, so the prompt goes away even when there is no link service to open the
    // page.
    CloseRatePannelOpenW();
    if (gh::LinkOpener* links = engine().service<gh::LinkOpener>())
        links->openNamed("store");
}

void RateGameOpenWorld::CloseRatePannelOpenW()
{
    if (gh::SceneObject* box = rateBox.get())
        box->destroy();
    setActive(RatePannel, false);
}
