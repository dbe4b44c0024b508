/*
 * Drives up to two physics worlds per fixed step, first stepping both and then delivering their
 * callbacks, and closes a scene's world before it unloads.
 */
#include "platform/physics/PhysicsSystem.h"

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"

namespace gh
{

void PhysicsSystem::fixedStep(Engine& engine, float seconds)
{
    Scene& persistent = engine.scenes().persistentScene();
    Scene& active = engine.activeScene();
    // When the persistent scene is also the active one, the second slot stays null so its world is
    // not stepped twice.
    PhysicsWorld* worlds[2] = {persistent.findExtension<PhysicsWorld>(),
                               &active == &persistent ? nullptr : active.findExtension<PhysicsWorld>()};
    for (PhysicsWorld* world : worlds)
        if (world)
            world->step(seconds);
    // Callbacks after both steps, so that no world changes while another steps.
    for (PhysicsWorld* world : worlds)
        if (world)
            world->deliverEvents();
}

void PhysicsSystem::sceneUnloading(Engine& /*engine*/, Scene& scene)
{
    if (PhysicsWorld* world = scene.findExtension<PhysicsWorld>())
        world->close();
}

} // namespace gh
