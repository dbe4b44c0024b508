// One physics step on the proving ground with N driving trucks, against the same world whose truck bodies
// make four plain Bullet ray tests each instead of running wheel colliders.
#include "driving/CarController.h"
#include "driving/DrivingTypes.h"
#include "platform/app/PlatformTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/reflect/AssetRegistry.h"
#include "platform/reflect/SceneFileReader.h"
#include "platform/reflect/TypeRegistry.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace
{

/// The proving ground with `count` trucks on the flat ground, rolling at about 15 m/s.
struct Ground
{
    gh::PhysicsSystem physics; // outlives the engine, which still calls it at shutdown
    gh::Engine engine;
    gh::TypeRegistry types;
    gh::AssetRegistry assets{GEARHAUL_SOURCE_DIR "/assets"};
    std::shared_ptr<gh::SceneFileReader> reader;
    std::vector<CarController*> cars;
    std::vector<gh::RigidBody*> bodies;

    explicit Ground(int count, bool wheels)
    {
        reader = std::make_shared<gh::SceneFileReader>(types, assets);
        gh::registerPlatformTypes(types, assets, *reader);
        registerDrivingTypes(types);
        engine.scenes().setSource(reader);
        engine.addSystem(physics);
        engine.scenes().loadSceneNow("ProvingGround");
        gh::Scene& scene = engine.activeScene();
        scene.findObject("Truck")->setActive(false);
        scene.findObject("Opponent")->setActive(false);
        for (int i = 0; i < count; ++i)
        {
            const float x = -250.0f + 25.0f * static_cast<float>(i % 10);
            const float z = -400.0f + 60.0f * static_cast<float>(i / 10);
            gh::SceneObject& truck =
                reader->instantiate(scene, "trucks/truck" + std::to_string(i % 17 + 1),
                                    {{"name", "Bench"},
                                     {"position", {x, 0.7f, z}},
                                     {"components", {{{"type", "CarUserControl"}, {"enabled", false}}}}});
            cars.push_back(truck.getComponent<CarController>());
            bodies.push_back(truck.getComponent<gh::RigidBody>());
            if (!wheels)
                for (auto& wheel : cars.back()->m_WheelColliders)
                    wheel->setEnabled(false);
        }
        engine.runFrame(gh::Time::kFixedStep);
        for (int i = 0; i < 100; ++i)
            step(wheels);
    }

    void step(bool wheels)
    {
        if (wheels)
        {
            for (CarController* car : cars)
                car->Move(0.15f, car->CurrentSpeed() < 35.0f ? 1.0f : 0.0f, 0.0f, 0.0f);
        }
        else
        {
            gh::PhysicsWorld& world = engine.activeScene().extension<gh::PhysicsWorld>();
            for (gh::RigidBody* body : bodies)
            {
                const gh::Transform& t = body->object().transform();
                for (const glm::vec3 mount :
                     {glm::vec3(-1, 0, 1.7f), glm::vec3(1, 0, 1.7f), glm::vec3(-1, 0, -1.7f), glm::vec3(1, 0, -1.7f)})
                {
                    gh::RaycastHit hit;
                    benchmark::DoNotOptimize(world.raycast(t.transformPoint(mount), -t.up(), 0.8f, hit, body));
                }
            }
        }
        physics.fixedStep(engine, gh::Time::kFixedStep);
    }
};

void BM_PhysicsStepTrucks(benchmark::State& state)
{
    Ground ground(static_cast<int>(state.range(0)), true);
    for (auto _ : state)
        ground.step(true);
}

void BM_PhysicsStepPlainRays(benchmark::State& state)
{
    Ground ground(static_cast<int>(state.range(0)), false);
    for (auto _ : state)
        ground.step(false);
}

BENCHMARK(BM_PhysicsStepTrucks)->Arg(1)->Arg(2)->Arg(20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStepPlainRays)->Arg(1)->Arg(2)->Arg(20)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
