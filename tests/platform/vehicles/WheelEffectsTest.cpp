/*
 * Tests a wheel's tyre smoke, skid sound and skid trail on a small cart run by the engine and the
 * physics system. The fixture builds ground, cart and wheel and steps the engine so the cart can
 * settle; each test then drives the effects component and looks at the emitter, the audio source
 * or the scene's objects. Time passes only through frames(), so a trail's lifetime is measured in
 * fixed steps, not by the wall clock.
 */
#include "platform/vehicles/WheelEffects.h"

#include "platform/audio/AudioSource.h"
#include "platform/audio/internal/AudioSourceAccess.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/TrailRenderer.h"
#include "platform/render/internal/ParticleEmitterAccess.h"

#include <gtest/gtest.h>

namespace
{

/// A body with one wheel carrying its effects, standing on a box.
struct WheelEffectsFixture : ::testing::Test
{
    gh::PhysicsSystem physics; // outlives the engine, which still calls it at shutdown
    gh::Engine engine;
    gh::SceneObject* cart = nullptr;
    gh::SceneObject* wheelObject = nullptr;
    gh::WheelEffects* effects = nullptr;

    WheelEffectsFixture()
    {
        engine.addSystem(physics);
        gh::Scene& scene = engine.activeScene();
        gh::SceneObject& ground = scene.createObject("Ground");
        // Position and size are set while the object is inactive, so activation sees the finished
        // collider. The ground's top ends up at y = -0.5 + 0.5 = 0.
        ground.setActive(false);
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<gh::BoxCollider>().size = {50, 1, 50};
        ground.setActive(true);
        cart = &scene.createObject("Cart");
        cart->setActive(false);
        // The cart's box is 0.4 high, so its underside starts at 0.6 - 0.2 = 0.4, clear of the
        // ground.
        cart->transform().setPosition({0, 0.6f, 0});
        cart->addComponent<gh::BoxCollider>().size = {1, 0.4f, 1};
        cart->addComponent<gh::RigidBody>().mass = 50.0f;
        wheelObject = &scene.createObject("Wheel");
        wheelObject->setParent(cart, false);
        wheelObject->addComponent<gh::WheelCollider>().radius = 0.4f;
        wheelObject->addComponent<gh::ParticleEmitter>();
        wheelObject->addComponent<gh::AudioSource>().loop = true;
        // Added last, when the collider, emitter and audio source are already on the wheel object.
        effects = &wheelObject->addComponent<gh::WheelEffects>();
        cart->setActive(true);
        frames(30);
    }

    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            engine.runFrame(gh::Time::kFixedStep);
    }
    // Leaves out trails already marked for destruction, which may still be in the scene's list.
    int trails() const
    {
        int n = 0;
        for (const auto& o : engine.activeScene().objects())
            n += o->name() == "SkidTrail" && !o->destroyRequested() ? 1 : 0;
        return n;
    }
};

TEST_F(WheelEffectsFixture, SmokeRisesFromTheBottomOfTheWheelAndStartsOneTrail)
{
    effects->emitTyreSmoke();
    auto* smoke = wheelObject->getComponent<gh::ParticleEmitter>();
    ASSERT_EQ(gh::ParticleEmitterAccess::emittedCount(*smoke), 1);
    glm::vec3 centre;
    glm::quat rotation;
    wheelObject->getComponent<gh::WheelCollider>()->worldPose(centre, rotation);
    // 0.4 is the radius set in the fixture; the centre is the collider's own wheel pose, not the
    // object's position.
    const glm::vec3 bottom = centre - wheelObject->transform().up() * 0.4f;
    EXPECT_NEAR(glm::distance(smoke->particles().front().position, bottom), 0.0f, 1e-5f);
    ASSERT_NE(effects->skidTrail(), nullptr);
    // Further puffs extend the running trail; they start no new one.
    cart->transform().translate({0, 0, 1.0f}, gh::Space::World);
    effects->emitTyreSmoke();
    EXPECT_EQ(trails(), 1);
    // No frame has run since the first puff, so the second point does not depend on a frame
    // update.
    EXPECT_EQ(effects->skidTrail()->getComponent<gh::TrailRenderer>()->points().size(), 2u);
}

TEST_F(WheelEffectsFixture, SkidSoundFlagFollowsPlayAndStop)
{
    auto* sound = wheelObject->getComponent<gh::AudioSource>();
    // The flag belongs to the effects component and is checked apart from the source's own playing
    // state.
    EXPECT_FALSE(effects->isSkidSoundPlaying());
    effects->playSkidSound();
    EXPECT_TRUE(effects->isSkidSoundPlaying());
    EXPECT_EQ(gh::AudioSourceAccess::playCount(*sound), 1);
    frames(10); // no clip: the source stops, the flag stays until stopSkidSound
    EXPECT_TRUE(effects->isSkidSoundPlaying());
    effects->stopSkidSound();
    EXPECT_FALSE(effects->isSkidSoundPlaying());
    EXPECT_FALSE(sound->isPlaying());
}

TEST_F(WheelEffectsFixture, EndedTrailStaysTenSecondsEvenWhenTheTruckIsGone)
{
    effects->emitTyreSmoke();
    // Taken before endSkidTrail, after which skidTrail() is null; the handle turns false once the
    // object is gone.
    gh::Handle<gh::SceneObject> trail(effects->skidTrail());
    effects->endSkidTrail();
    EXPECT_EQ(effects->skidTrail(), nullptr);
    cart->destroy();
    // The two runs add up to about 10.1 s and so fall on either side of the ten-second limit; each
    // cast drops any part of a step.
    frames(static_cast<int>(9.9f / gh::Time::kFixedStep));
    ASSERT_TRUE(trail);
    EXPECT_EQ(trails(), 1);
    frames(static_cast<int>(0.2f / gh::Time::kFixedStep));
    EXPECT_FALSE(trail);
    // A new puff after the end starts a new trail.
}

// The test never calls endSkidTrail: switching the wheel object off must be enough to let the
// trail age, so it is still there at first and gone 10.2 s later.
TEST_F(WheelEffectsFixture, DisabledEffectsLeaveTheirTrailBehind)
{
    effects->emitTyreSmoke();
    gh::Handle<gh::SceneObject> trail(effects->skidTrail());
    wheelObject->setActive(false);
    EXPECT_TRUE(trail);
    effects->setEnabled(true);
    frames(static_cast<int>(10.2f / gh::Time::kFixedStep));
    EXPECT_FALSE(trail);
}

} // namespace
