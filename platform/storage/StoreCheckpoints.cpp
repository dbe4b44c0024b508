/*
 * Passes each scene activation on to the preference store as a checkpoint request, keeping no
 * state itself.
 */
#include "platform/storage/StoreCheckpoints.h"

#include "platform/core/Engine.h"
#include "platform/storage/PreferenceStore.h"

namespace gh
{

void StoreCheckpoints::sceneActivated(Engine& engine, Scene& /*scene*/)
{
    if (PreferenceStore* store = engine.service<PreferenceStore>())
        store->checkpoint();
}

} // namespace gh
