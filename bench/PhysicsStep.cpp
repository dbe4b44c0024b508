// One physics step on the proving ground with N driving trucks, beside two floors on the same world and the same
// truck bodies: four plain ray-and-spring supports under each body (no tyre model), and Bullet's own btRaycastVehicle
// with the truck's mass, wheels, suspension, stiffness and damping. In all three the bodies stand on their wheels or
// springs, not on their boxes (the "contacts" counter shows box-ground contact points; it should read 0).
#include "content/ContentAssets.h"
#include "driving/CarController.h"
#include "driving/DrivingTypes.h"
#include "platform/app/PlatformTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/physics/internal/PhysicsWorldAccess.h"
#include "platform/physics/internal/RigidBodyAccess.h"
#include "platform/reflect/AssetRegistry.h"
#include "platform/reflect/SceneFileReader.h"
#include "platform/reflect/TypeRegistry.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <glm/gtc/constants.hpp>
#include <memory>
#include <vector>

namespace
{

constexpr float kSteer = 0.5f;     ///< of the trucks' 30° steer: a circle of about 13 m radius
constexpr float kSpeedMph = 18.0f; ///< throttle below this speed (about 8 m/s)

enum class Mode
{
    Wheels,        ///< the game's WheelColliders driven by CarController::Move
    PlainRays,     ///< a spring and damper along each wheel's ray, nothing else
    RaycastVehicle ///< Bullet's btRaycastVehicle on the truck's body
};

/// One wheel as the floors see it: its mount on the truck and its suspension.
struct Support
{
    glm::vec3 mount{0.0f}; ///< truck-local
    float length = 0.0f;   ///< suspension travel, metres
    float radius = 0.0f;
    float spring = 0.0f;
    float damper = 0.0f;
};

/// Bullet's vehicle ray, skipping the vehicle's own chassis (the ray starts inside its boxes).
class ChassisSkippingRaycaster : public btVehicleRaycaster
{
public:
    ChassisSkippingRaycaster(btDynamicsWorld& world, const btCollisionObject& chassis)
        : m_world(world), m_chassis(chassis)
    {
    }
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override
    {
        Callback callback(from, to, &m_chassis);
        m_world.rayTest(from, to, callback);
        if (!callback.hasHit() || !callback.m_collisionObject->hasContactResponse())
            return nullptr;
        result.m_hitPointInWorld = callback.m_hitPointWorld;
        result.m_hitNormalInWorld = callback.m_hitNormalWorld.normalized();
        result.m_distFraction = callback.m_closestHitFraction;
        return const_cast<btCollisionObject*>(callback.m_collisionObject);
    }

private:
    struct Callback : btCollisionWorld::ClosestRayResultCallback
    {
        Callback(const btVector3& from, const btVector3& to, const btCollisionObject* skip)
            : ClosestRayResultCallback(from, to), skip(skip)
        {
        }
        bool needsCollision(btBroadphaseProxy* proxy) const override
        {
            return proxy->m_clientObject != skip && ClosestRayResultCallback::needsCollision(proxy);
        }
        const btCollisionObject* skip;
    };
    btDynamicsWorld& m_world;
    const btCollisionObject& m_chassis;
};

/// A btRaycastVehicle on a truck's body, tuned like its wheel colliders.
struct BulletTruck
{
    std::unique_ptr<ChassisSkippingRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
};

/// The proving ground, cleared of its slopes and ramp, with `count` trucks on the flat ground, each rolling at about 8
/// m/s round a circle of its own (or, with plain rays, standing on its springs).
struct Ground
{
    gh::PhysicsSystem physics; // outlives the engine, which still calls it at shutdown
    gh::Engine engine;
    gh::TypeRegistry types;
    gh::AssetRegistry assets{GEARHAUL_SOURCE_DIR "/assets"};
    std::shared_ptr<gh::SceneFileReader> reader;
    Mode mode;
    std::vector<CarController*> cars;
    std::vector<gh::RigidBody*> bodies;
    std::vector<std::vector<Support>> supports;
    std::vector<BulletTruck> bulletTrucks;

    Ground(int count, Mode m) : mode(m)
    {
        reader = std::make_shared<gh::SceneFileReader>(types, assets);
        gh::registerPlatformTypes(types, assets, *reader, contentAssets());
        registerDrivingTypes(types);
        engine.scenes().setSource(reader);
        engine.addSystem(physics);
        engine.scenes().loadSceneNow("ProvingGround");
        gh::Scene& scene = engine.activeScene();
        scene.findObject("Truck")->setActive(false);
        scene.findObject("Opponent")->setActive(false);
        for (const char* obstacle : {"Slope15", "Plateau15", "Slope8", "Plateau8", "Ramp"})
            scene.findObject(obstacle)->setActive(false);
        for (int i = 0; i < count; ++i)
        {
            // Cells of 50 m, 22 to a row: a truck's circle (about 26 m across, drifting a little) stays inside
            // its own cell, clear of its neighbours.
            const float x = -575.0f + 50.0f * static_cast<float>(i % 22);
            const float z = -575.0f + 50.0f * static_cast<float>(i / 22);
            gh::SceneObject& truck =
                reader->instantiate(scene, "trucks/truck" + std::to_string(i % 17 + 1),
                                    {{"name", "Bench"},
                                     {"position", {x, 0.7f, z}},
                                     {"components", {{{"type", "CarUserControl"}, {"enabled", false}}}}});
            cars.push_back(truck.getComponent<CarController>());
            bodies.push_back(truck.getComponent<gh::RigidBody>());
            supports.push_back(supportsOf(*cars.back()));
            if (mode != Mode::Wheels)
                for (auto& wheel : cars.back()->m_WheelColliders)
                    wheel->setEnabled(false);
        }
        engine.runFrame(gh::Time::kFixedStep);
        if (mode == Mode::RaycastVehicle)
            for (size_t i = 0; i < bodies.size(); ++i)
                bulletTrucks.push_back(makeBulletTruck(*bodies[i], supports[i]));
        for (int i = 0; i < 100; ++i)
            step();
    }

    ~Ground()
    {
        for (BulletTruck& t : bulletTrucks)
            gh::PhysicsWorldAccess::dynamics(world()).removeAction(t.vehicle.get());
    }

    gh::PhysicsWorld& world() { return engine.activeScene().extension<gh::PhysicsWorld>(); }

    static std::vector<Support> supportsOf(const CarController& car)
    {
        std::vector<Support> out;
        const gh::Transform& truck = car.object().transform();
        for (const auto& handle : car.m_WheelColliders)
        {
            const gh::WheelCollider& w = *handle;
            const glm::vec3 mount = truck.inverseTransformPoint(w.object().transform().transformPoint(w.center));
            out.push_back({mount, w.suspensionDistance, w.radius, w.spring, w.damper});
        }
        return out;
    }

    BulletTruck makeBulletTruck(gh::RigidBody& body, const std::vector<Support>& wheels)
    {
        btDynamicsWorld& dynamics = gh::PhysicsWorldAccess::dynamics(world());
        btRigidBody& chassis = *gh::RigidBodyAccess::bullet(body);
        BulletTruck t;
        t.raycaster = std::make_unique<ChassisSkippingRaycaster>(dynamics, chassis);
        btRaycastVehicle::btVehicleTuning tuning;
        t.vehicle = std::make_unique<btRaycastVehicle>(tuning, &chassis, t.raycaster.get());
        t.vehicle->setCoordinateSystem(0, 1, 2);
        for (size_t k = 0; k < wheels.size(); ++k)
        {
            const Support& s = wheels[k];
            // Bullet's stiffness and damping are per kilogram of chassis; its chassis frame is the centre of mass.
            tuning.m_suspensionStiffness = s.spring / body.mass;
            tuning.m_suspensionCompression = s.damper / body.mass;
            tuning.m_suspensionDamping = s.damper / body.mass;
            tuning.m_maxSuspensionTravelCm = s.length * 100.0f;
            tuning.m_maxSuspensionForce = 1e6f;
            const glm::vec3 p = s.mount - body.centerOfMass();
            t.vehicle->addWheel(btVector3(p.x, p.y, p.z), btVector3(0, -1, 0), btVector3(-1, 0, 0), s.length, s.radius,
                                tuning, k < 2);
        }
        dynamics.addAction(t.vehicle.get());
        return t;
    }

    void step()
    {
        switch (mode)
        {
            case Mode::Wheels:
                for (CarController* car : cars)
                    car->Move(kSteer, car->CurrentSpeed() < kSpeedMph ? 1.0f : 0.0f, 0.0f, 0.0f);
                break;
            case Mode::PlainRays:
                for (size_t i = 0; i < bodies.size(); ++i)
                    pushOnSprings(*bodies[i], supports[i]);
                break;
            case Mode::RaycastVehicle:
                for (BulletTruck& t : bulletTrucks)
                    drive(*t.vehicle);
                break;
        }
        physics.fixedStep(engine, gh::Time::kFixedStep);
    }

    void pushOnSprings(gh::RigidBody& body, const std::vector<Support>& wheels)
    {
        const gh::Transform& t = body.object().transform();
        const glm::vec3 up = t.up();
        for (const Support& s : wheels)
        {
            gh::RaycastHit hit;
            if (!world().raycast(t.transformPoint(s.mount), -up, s.length + s.radius, hit, &body))
                continue;
            const float compression = s.length + s.radius - hit.distance;
            // Along the ground's normal, so a pitched body is not pushed along the (frictionless) ground.
            const float speed = -glm::dot(body.pointVelocity(hit.point), hit.normal);
            body.addForceAtPosition(hit.normal * std::max(0.0f, s.spring * compression + s.damper * speed), hit.point);
        }
    }

    /// Like the trucks' Move: the same steer, and 1320 N·m at each wheel below the same speed.
    static void drive(btRaycastVehicle& vehicle)
    {
        const bool slow = vehicle.getCurrentSpeedKmHour() < kSpeedMph * 1.609344f;
        for (int k = 0; k < vehicle.getNumWheels(); ++k)
        {
            const btWheelInfo& wheel = vehicle.getWheelInfo(k);
            vehicle.applyEngineForce(slow ? 1320.0f / wheel.m_wheelsRadius : 0.0f, k);
            if (wheel.m_bIsFrontWheel)
                vehicle.setSteeringValue(kSteer * glm::radians(30.0f), k);
        }
    }

    /// Box contact points in the world now (a floor holding its bodies up has none).
    int contactPoints()
    {
        btDispatcher& dispatcher = *gh::PhysicsWorldAccess::dynamics(world()).getDispatcher();
        int points = 0;
        for (int i = 0; i < dispatcher.getNumManifolds(); ++i)
            points += dispatcher.getManifoldByIndexInternal(i)->getNumContacts();
        return points;
    }
};

void run(benchmark::State& state, Mode mode)
{
    const int count = static_cast<int>(state.range(0));
    Ground ground(count, mode);
    for (auto _ : state)
        ground.step();
    state.counters["contacts"] = ground.contactPoints();
    // CPU time per truck and step, in seconds (shown with an SI prefix: 8u = 8 µs).
    state.counters["per_truck"] =
        benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_PhysicsStepTrucks(benchmark::State& state)
{
    run(state, Mode::Wheels);
}

void BM_PhysicsStepPlainRays(benchmark::State& state)
{
    run(state, Mode::PlainRays);
}

void BM_PhysicsStepRaycastVehicle(benchmark::State& state)
{
    run(state, Mode::RaycastVehicle);
}

BENCHMARK(BM_PhysicsStepTrucks)->Arg(1)->Arg(2)->Arg(20)->Arg(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStepPlainRays)->Arg(1)->Arg(2)->Arg(20)->Arg(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStepRaycastVehicle)->Arg(1)->Arg(2)->Arg(20)->Arg(500)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
