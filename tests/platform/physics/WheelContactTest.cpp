#include "platform/physics/WheelContact.h"

#include "PhysicsFixture.h"
#include "platform/physics/WheelCollider.h"
#include "platform/physics/internal/RigidBodyAccess.h"
#include "platform/physics/internal/WheelColliderAccess.h"

#include <array>
#include <cmath>

namespace
{

/// A 1000 kg cart standing still with one wheel over flat ground (top at y = 0): the mount point is 0.6 m
/// up, so the 0.4 m wheel compresses its 0.3 m suspension by 0.1 m.
struct ContactRig : PhysicsFixture
{
    gh::SceneObject* cart = nullptr;
    gh::WheelCollider* wheel = nullptr;

    ContactRig()
    {
        box("Ground", {0, -0.5f, 0}, {400, 1, 400});
        cart = &scene().createObject("Cart");
        cart->setActive(false);
        cart->transform().setPosition({0, 0.6f, 0});
        cart->addComponent<gh::BoxCollider>().size = {1.0f, 0.4f, 2.0f};
        cart->addComponent<gh::RigidBody>().mass = 1000.0f;
        gh::SceneObject& w = scene().createObject("Wheel");
        w.setParent(cart, false);
        w.transform().setLocalPosition({0.5f, 0, 1.0f});
        wheel = &w.addComponent<gh::WheelCollider>();
        wheel->radius = 0.4f;
        wheel->spring = 30000.0f;
        wheel->damper = 3000.0f;
        cart->setActive(true);
    }
    gh::RigidBody& body() { return *cart->getComponent<gh::RigidBody>(); }
    gh::PhysicsWorld& world() { return *scene().findExtension<gh::PhysicsWorld>(); }
};

void expectNear(const glm::vec3& actual, const glm::vec3& expected, const char* what, float tolerance = 1e-5f)
{
    EXPECT_LT(glm::length(actual - expected), tolerance)
        << what << ": " << actual.x << " " << actual.y << " " << actual.z;
}

TEST_F(ContactRig, PrepareGivesTheContactFrameLoadMassesAndLimitsOfAKnownPose)
{
    constexpr float dt = 0.02f;
    gh::WheelContact::Body state;
    std::array<gh::WheelContact, gh::PhysicsSettings::kMaxWheelsPerBody> contacts;
    gh::WheelCollider* wheels[] = {wheel};
    ASSERT_EQ(gh::WheelContact::prepareWheels(body(), wheels, world(), dt, state, contacts), 1);
    const gh::WheelContact& c = contacts[0];
    ASSERT_TRUE(c.grounded);
    expectNear(c.point, {0.5f, 0, 1.0f}, "point");
    // Bullet's ray normal on a box is good to about a milliradian; the frame built on it is exact.
    expectNear(c.normal, {0, 1, 0}, "normal", 2e-3f);
    expectNear(c.forward, {0, 0, 1}, "forward", 2e-3f);
    expectNear(c.right, {1, 0, 0}, "right", 2e-3f);
    EXPECT_NEAR(glm::dot(c.forward, c.normal), 0.0f, 1e-6f);
    EXPECT_NEAR(glm::length(c.forward), 1.0f, 1e-6f);
    expectNear(c.right, glm::cross(c.normal, c.forward), "right handed");
    EXPECT_NEAR(c.length, 0.2f, 1e-5f);
    EXPECT_NEAR(c.load, 3000.0f, 0.05f); // spring × compression; the cart does not move yet
    expectNear(c.arm, glm::vec3(0.5f, 0.3f, 1.0f) - body().worldCenterOfMass(), "arm");

    // Effective masses: the body's at the force point along each row, the wheel's spin on the rolling row.
    const glm::mat3 invInertia = body().inverseInertiaWorld();
    const glm::vec3 af = glm::cross(c.arm, c.forward);
    const glm::vec3 as = glm::cross(c.arm, c.right);
    EXPECT_NEAR(c.bodyForwardMass, 1e-3f + glm::dot(af, invInertia * af), 1e-7f);
    EXPECT_NEAR(c.forwardMass - c.bodyForwardMass, 0.4f * 0.4f / (0.5f * 20.0f * 0.4f * 0.4f), 1e-6f);
    EXPECT_NEAR(c.sideMass, 1e-3f + glm::dot(as, invInertia * as), 1e-7f);

    // Friction limits: the curve's grip at the last slip times the normal impulse; gravity and the spring in v.
    const float normalImpulse = c.load * dt;
    const float asphalt = gh::groundSurfaceProperties(gh::GroundSurface::Asphalt).grip;
    EXPECT_NEAR(c.forwardLimit, wheel->forwardFriction.grip(0.0f) * asphalt * normalImpulse, 1e-5f);
    EXPECT_NEAR(c.sideLimit, wheel->sidewaysFriction.grip(0.0f) * asphalt * normalImpulse, 1e-5f);
    EXPECT_NEAR(state.v.y, -9.81f * dt + normalImpulse / 1000.0f, 1e-5f);
}

TEST_F(ContactRig, PrepareLeavesAWheelOverNothingAirborne)
{
    cart->transform().setPosition({0, 5.0f, 0});
    gh::RigidBodyAccess::syncFromTransform(body());
    gh::WheelContact::Body state;
    std::array<gh::WheelContact, gh::PhysicsSettings::kMaxWheelsPerBody> contacts;
    gh::WheelCollider* wheels[] = {wheel};
    ASSERT_EQ(gh::WheelContact::prepareWheels(body(), wheels, world(), 0.02f, state, contacts), 1);
    EXPECT_FALSE(contacts[0].grounded);
    EXPECT_EQ(contacts[0].load, 0.0f);
}

/// A grounded contact under the centre of mass of a 1000 kg body, rolling along +z with its right along +x.
gh::WheelContact flatContact(gh::WheelCollider& wheel, float omega, float forwardLimit, float sideLimit)
{
    gh::WheelContact c;
    c.wheel = &wheel;
    c.grounded = true;
    c.up = c.normal = {0, 1, 0};
    c.forward = {0, 0, 1};
    c.right = {1, 0, 0};
    c.inertia = 0.5f * wheel.mass * wheel.radius * wheel.radius;
    c.omega = c.omegaStart = omega;
    c.bodyForwardMass = c.sideMass = 1e-3f;
    c.forwardMass = 1e-3f + wheel.radius * wheel.radius / c.inertia;
    c.forwardLimit = forwardLimit;
    c.sideLimit = sideLimit;
    return c;
}

TEST_F(ContactRig, OneSolveRoundReducesTheSlipAndKeepsFrictionWithinItsLimits)
{
    const float r = wheel->radius;
    // The normal impulse of a 3000 N load over a step, times the curves at a slip past their extremum.
    const float normalImpulse = 3000.0f * 0.02f;
    const float forwardGrip = wheel->forwardFriction.grip(0.6f) * normalImpulse;
    const float sideGrip = wheel->sidewaysFriction.grip(0.6f) * normalImpulse;
    struct Row
    {
        const char* what;
        glm::vec3 v;
        float rolling; ///< ω·r, m/s
        float forwardLimit, sideLimit;
        bool resolved; ///< the limits allow removing all slip in one round
    };
    const Row rows[] = {
        {"a sideways slide is stopped", {2, 0, 5}, 5, 1e6f, 1e6f, true},
        {"wheelspin meets the ground speed", {0, 0, 5}, 8, 1e6f, 1e6f, true},
        {"both at once within the friction ellipse", {2, 0, 5}, 8, forwardGrip, sideGrip, false},
        {"a locked wheel on a fast body slides", {0, 0, 20}, 0, forwardGrip, sideGrip, false},
        {"with no forward grip the side row alone holds to its limit", {2, 0, 5}, 8, 0.0f, sideGrip, false},
    };
    for (const Row& row : rows)
    {
        gh::WheelContact contacts[] = {flatContact(*wheel, row.rolling / r, row.forwardLimit, row.sideLimit)};
        gh::WheelContact::Body state;
        state.dt = 0.02f;
        state.invMass = 1e-3f;
        state.invInertia = glm::mat3(1.0f);
        state.v = row.v;
        const float forwardBefore = std::abs(row.v.z - row.rolling);
        const float sideBefore = std::abs(row.v.x);
        EXPECT_EQ(gh::WheelContact::solveRounds(contacts, state, 1), 1) << row.what;
        const gh::WheelContact& c = contacts[0];
        const float forwardAfter = std::abs(state.v.z - c.omega * r);
        const float sideAfter = std::abs(state.v.x);
        EXPECT_LT(forwardAfter + sideAfter, forwardBefore + sideBefore) << row.what;
        EXPECT_LE(forwardAfter, forwardBefore + 1e-5f) << row.what;
        EXPECT_LE(sideAfter, sideBefore + 1e-5f) << row.what;
        EXPECT_LE(std::abs(c.forwardImpulse), row.forwardLimit * (1.0f + 1e-5f)) << row.what;
        EXPECT_LE(std::abs(c.sideImpulse), row.sideLimit * (1.0f + 1e-5f)) << row.what;
        const float f = row.forwardLimit > 0.0f ? c.forwardImpulse / row.forwardLimit : 0.0f;
        const float s = c.sideImpulse / row.sideLimit;
        EXPECT_LE(f * f + s * s, 1.0f + 1e-5f) << row.what;
        if (row.resolved)
            EXPECT_LT(forwardAfter + sideAfter, 1e-3f) << row.what;
        else
            EXPECT_NEAR(f * f + s * s, 1.0f, 1e-4f) << row.what; // the tyre slides at its full grip
    }
}

// The rows start from the impulses the wheel's last step stored, within this step's limits, and push the body
// by them before the first round (no rounds here, to see the start alone).
TEST_F(ContactRig, TheSolveStartsFromTheLastStepsImpulsesWithinTheLimits)
{
    struct Row
    {
        const char* what;
        bool grounded;
        float forwardLimit, sideLimit;
        float forwardStart, sideStart; ///< the impulses the solve starts from, N·s
    };
    const Row rows[] = {
        {"inside the limits the impulses are kept", true, 100.0f, 100.0f, 10.0f, -4.0f},
        {"beyond them they are cut to the limits", true, 6.0f, 3.0f, 6.0f, -3.0f},
        {"an airborne wheel starts from nothing", false, 100.0f, 100.0f, 0.0f, 0.0f},
    };
    for (const Row& row : rows)
    {
        // A stored step with 10 N·s forward and −4 N·s sideways.
        gh::WheelContact last = flatContact(*wheel, 5.0f, 100.0f, 100.0f);
        last.forwardImpulse = 10.0f;
        last.sideImpulse = -4.0f;
        gh::WheelContact::Body before;
        before.dt = 0.02f;
        gh::WheelContact stored[] = {last};
        gh::WheelContact::storeWheels(stored, body(), before);

        gh::WheelContact contacts[] = {flatContact(*wheel, 5.0f, row.forwardLimit, row.sideLimit)};
        contacts[0].grounded = row.grounded;
        gh::WheelContact::Body state;
        state.dt = 0.02f;
        state.invMass = 1e-3f;
        state.invInertia = glm::mat3(1.0f);
        EXPECT_EQ(gh::WheelContact::solveRounds(contacts, state, 0), 0) << row.what;
        EXPECT_FLOAT_EQ(contacts[0].forwardImpulse, row.forwardStart) << row.what;
        EXPECT_FLOAT_EQ(contacts[0].sideImpulse, row.sideStart) << row.what;
        expectNear(state.v, glm::vec3(row.sideStart, 0, row.forwardStart) * 1e-3f, row.what, 1e-7f);
        const float spin = 5.0f - row.forwardStart * wheel->radius / contacts[0].inertia;
        EXPECT_NEAR(contacts[0].omega, spin, 1e-5f) << row.what;
    }
}

// A solve ends after the first round that moves nothing by more than a tenth of a millimetre per second: a slip
// the limits allow removing at once takes one round and the round that finds nothing left.
TEST_F(ContactRig, TheSolveEndsOnceARoundMovesNothing)
{
    gh::WheelContact contacts[] = {flatContact(*wheel, 5.0f / wheel->radius, 1e6f, 1e6f)};
    gh::WheelContact::Body state;
    state.dt = 0.02f;
    state.invMass = 1e-3f;
    state.invInertia = glm::mat3(1.0f);
    state.v = {2, 0, 5};
    EXPECT_EQ(gh::WheelContact::solveRounds(contacts, state, 8), 2);
    EXPECT_NEAR(state.v.x, 0.0f, 1e-4f);
}

TEST_F(ContactRig, StoreWritesSpinSuspensionSlipsAndForces)
{
    const float r = wheel->radius;
    struct Row
    {
        const char* what;
        float along;     ///< body speed along the rolling direction, m/s
        float omega;     ///< rad/s
        float spin;      ///< the spin stored
        float reference; ///< the speed the slips are measured against
    };
    const Row rows[] = {
        {"a spinning tyre is held to the most spin", 5.0f, 400.0f, 300.0f, 5.0f},
        {"at a walk the slips are measured against 1 m/s", 0.5f, 2.0f, 2.0f, 1.0f},
    };
    for (const Row& row : rows)
    {
        const glm::vec3 forceBefore = body().pendingForce();
        gh::WheelContact c = flatContact(*wheel, row.omega, 100.0f, 100.0f);
        c.point = {0.5f, 0, 1.0f};
        c.forcePoint = {0.5f, 0.3f, 1.0f};
        c.arm = glm::vec3(0.0f);
        c.load = 3000.0f;
        c.length = 0.2f;
        c.forwardImpulse = 10.0f;
        c.sideImpulse = -4.0f;
        gh::WheelContact::Body state;
        state.dt = 0.02f;
        state.v = {1.0f, 0, row.along};
        gh::WheelContact contacts[] = {c};
        gh::WheelContact::storeWheels(contacts, body(), state);
        EXPECT_FLOAT_EQ(wheel->angularVelocity(), row.spin) << row.what;
        EXPECT_FLOAT_EQ(wheel->suspensionLength(), 0.2f) << row.what;
        EXPECT_TRUE(wheel->isGrounded()) << row.what;
        const gh::WheelHit& hit = wheel->groundHit();
        EXPECT_FLOAT_EQ(hit.force, 3000.0f) << row.what;
        expectNear(hit.normal, {0, 1, 0}, row.what);
        EXPECT_NEAR(hit.forwardSlip, (row.spin * r - row.along) / row.reference, 1e-5f) << row.what;
        EXPECT_NEAR(hit.sidewaysSlip, 1.0f / row.reference, 1e-5f) << row.what;
        // The step's impulse as a force: load up, the row impulses along the ground.
        expectNear(body().pendingForce() - forceBefore, {-4.0f / 0.02f, 3000.0f, 10.0f / 0.02f}, row.what);
    }
    // Off the ground: no hit, no force.
    const glm::vec3 forceBefore = body().pendingForce();
    gh::WheelContact airborne[] = {flatContact(*wheel, 1.0f, 0.0f, 0.0f)};
    airborne[0].grounded = false;
    gh::WheelContact::Body state;
    state.dt = 0.02f;
    gh::WheelContact::storeWheels(airborne, body(), state);
    EXPECT_FALSE(wheel->isGrounded());
    EXPECT_EQ(wheel->groundHit().normal, glm::vec3(0.0f));
    EXPECT_EQ(body().pendingForce(), forceBefore);
}

struct SecondRig : ContactRig
{
    void TestBody() override {}
};

// The world solves every body's wheels in one kept room of contacts: what an earlier body left there is no part
// of the next one's solve.
TEST(WheelContacts, ARoomLeftFullByAnEarlierSolveSolvesLikeAFreshOne)
{
    for (const float height : {0.6f, 5.0f}) // standing on its wheel, and lifted clear of the ground
    {
        SecondRig fresh;
        SecondRig reused;
        std::array<gh::WheelContact, gh::PhysicsSettings::kMaxWheelsPerBody> room;
        for (gh::WheelContact& c : room)
        {
            c = flatContact(*reused.wheel, 99.0f, 500.0f, 500.0f);
            c.forwardImpulse = c.sideImpulse = c.brakeImpulse = 400.0f;
            c.load = 1e5f;
        }
        for (SecondRig* rig : {&fresh, &reused})
        {
            rig->cart->transform().setPosition({0, height, 0});
            gh::RigidBodyAccess::syncFromTransform(rig->body());
            rig->wheel->setMotorTorque(100.0f);
            rig->wheel->setBrakeTorque(50.0f);
        }
        gh::WheelColliderAccess::simulate(fresh.body(), {fresh.wheel}, fresh.world(), 0.02f);
        gh::WheelColliderAccess::simulate(reused.body(), {reused.wheel}, reused.world(), 0.02f, room);
        EXPECT_EQ(reused.wheel->isGrounded(), fresh.wheel->isGrounded()) << height;
        EXPECT_EQ(reused.wheel->angularVelocity(), fresh.wheel->angularVelocity()) << height;
        EXPECT_EQ(reused.wheel->groundHit().force, fresh.wheel->groundHit().force) << height;
        EXPECT_EQ(reused.body().pendingForce(), fresh.body().pendingForce()) << height;
        EXPECT_EQ(reused.body().pendingTorque(), fresh.body().pendingTorque()) << height;
    }
}

} // namespace
