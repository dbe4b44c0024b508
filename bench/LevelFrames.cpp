// The headless cost of one frame of each level, with the chosen truck driving (its autopilot on the
// circuits, the accelerator held from the start in the open world and the slalom), at quality Ultra; beside it the
// floor under the open world's frame: a bare Bullet world holding as many objects, its statics asleep.
#include "BenchGame.h"
#include "app/GameSetup.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "progress/SaveState.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <filesystem>
#include <memory>
#include <vector>

namespace
{

const char* const kScenes[] = {"Menu",  "OpenWorld", "Slalom", "Race1", "Race2",     "Race3",    "Race4",
                               "Race5", "Race6",     "Race7",  "Race8", "Practice1", "Practice2"};

/// Frames measured in one drive from the start: the accelerator held without steering leaves the road within
/// a minute or two and ends against whatever stands there, which would make the measured frame depend on
/// where one drive happened to end.
constexpr int kDriveFrames = 600;

/// The bench truck driving: its autopilot on the circuits, which drives lap after lap; elsewhere the
/// accelerator held from the truck's start, back to the start and to speed every kDriveFrames.
class DriveFromTheStart
{
public:
    DriveFromTheStart(gh::Engine& engine, const char* name) : m_truck(engine.findObject(name))
    {
        if (!m_truck)
            return;
        m_position = m_truck->transform().position();
        m_rotation = m_truck->transform().rotation();
        m_restarts = !m_truck->getComponent<ComputerDriver>();
        driveTheTruck(engine, name);
    }
    /// True when the truck goes back to its start after each drive (no autopilot).
    [[nodiscard]] bool restarts() const { return m_restarts; }
    void upToSpeed(gh::Engine& engine) const
    {
        for (int i = 0; i < 300; ++i) // past the start lights, up to speed
            engine.runFrame(gh::Time::kHeadlessFrame);
    }
    void restart(gh::Engine& engine) const
    {
        m_truck->transform().setPosition(m_position);
        m_truck->transform().setRotation(m_rotation);
        if (auto* body = m_truck->getComponent<gh::RigidBody>())
        {
            body->setVelocity(glm::vec3(0.0f));
            body->setAngularVelocity(glm::vec3(0.0f));
        }
        upToSpeed(engine);
    }

private:
    gh::SceneObject* m_truck;
    glm::vec3 m_position{0.0f};
    glm::quat m_rotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool m_restarts = false;
};

void BM_LevelFrame(benchmark::State& state)
{
    const std::string scene = kScenes[state.range(0)];
    state.SetLabel(scene);
    gh::Options options = benchOptions("level_" + scene, false);
    options.choice = 5;
    SaveState::settingsbutton = 2;
    {
        gh::GameApp app(options, gameHooks());
        if (!startForBenchmark(state, app))
            return;
        gh::Engine& engine = app.engine();
        engine.scenes().loadSceneNow(scene);
        engine.runFrame(gh::Time::kHeadlessFrame);
        DriveFromTheStart drive(engine, "Truck5");
        drive.upToSpeed(engine);
        int frames = 0;
        for (auto _ : state)
        {
            engine.runFrame(gh::Time::kHeadlessFrame);
            if (++frames % kDriveFrames == 0 && drive.restarts())
            {
                state.PauseTiming();
                drive.restart(engine);
                state.ResumeTiming();
            }
        }
    }
    std::filesystem::remove_all(options.dataDir);
}
BENCHMARK(BM_LevelFrame)->DenseRange(0, 12)->Unit(benchmark::kMicrosecond);

/// Collision objects in the open world's physics world once it is under way (counted once per run).
int openWorldObjectCount()
{
    static const int count = []
    {
        gh::Options options = benchOptions("level_count", false);
        options.choice = 5;
        SaveState::settingsbutton = 2;
        int objects = 0;
        {
            gh::GameApp app(options, gameHooks());
            if (app.start())
            {
                gh::Engine& engine = app.engine();
                engine.log().setEcho(false);
                engine.scenes().loadSceneNow("OpenWorld");
                engine.runFrame(gh::Time::kHeadlessFrame);
                if (auto* world = engine.activeScene().findExtension<gh::PhysicsWorld>())
                    objects = world->objectCount();
            }
        }
        std::filesystem::remove_all(options.dataDir);
        return objects;
    }();
    return count;
}

/// A plain Bullet world: a ground box, `objects` − 2 static boxes asleep on it in a grid, and one dynamic
/// box sliding across them at a truck's speed.
struct BareWorld
{
    inline static const btTransform kTruckStart{btQuaternion::getIdentity(), btVector3(-620.0f, 0.8f, -620.0f)};
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    btBoxShape groundShape{btVector3(1000.0f, 1.0f, 1000.0f)};
    btBoxShape propShape{btVector3(0.5f, 1.0f, 0.5f)};
    btBoxShape truckShape{btVector3(1.2f, 0.8f, 2.5f)};
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::unique_ptr<btRigidBody> truck;
    float accumulated = 0.0f;

    explicit BareWorld(int objects)
    {
        world.setForceUpdateAllAabbs(false);
        addStatic(groundShape, btVector3(0.0f, -1.0f, 0.0f));
        for (int i = 0; i < objects - 2; ++i)
            addStatic(propShape, btVector3(-600.0f + 40.0f * static_cast<float>(i % 30), 1.0f,
                                           -600.0f + 40.0f * static_cast<float>(i / 30)));
        btVector3 inertia;
        truckShape.calculateLocalInertia(3000.0f, inertia);
        truck = std::make_unique<btRigidBody>(3000.0f, nullptr, &truckShape, inertia);
        truck->setWorldTransform(kTruckStart);
        truck->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(truck.get(), 1, 1 | 2);
    }
    ~BareWorld()
    {
        world.removeRigidBody(truck.get());
        for (auto& object : statics)
            world.removeCollisionObject(object.get());
    }

    void addStatic(btCollisionShape& shape, const btVector3& at)
    {
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(&shape);
        object->setCollisionFlags(object->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
        object->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        world.addCollisionObject(object.get(), 2, 1);
        object->forceActivationState(ISLAND_SLEEPING);
        statics.push_back(std::move(object));
    }

    /// What one headless frame asks of the physics: the fixed steps due in it.
    void frame()
    {
        accumulated += gh::Time::kHeadlessFrame;
        while (accumulated >= gh::Time::kFixedStep)
        {
            accumulated -= gh::Time::kFixedStep;
            // Across the grid and back to its corner, so that it keeps driving among the props.
            if (truck->getWorldTransform().getOrigin().x() > 600.0f)
                truck->setWorldTransform(kTruckStart);
            truck->setLinearVelocity(btVector3(10.0f, truck->getLinearVelocity().y(), 10.0f));
            world.stepSimulation(gh::Time::kFixedStep, 0, gh::Time::kFixedStep);
        }
    }
};

void BM_BareWorldFrame(benchmark::State& state)
{
    const int objects = openWorldObjectCount();
    state.SetLabel(std::to_string(objects) + " objects");
    BareWorld bare(objects);
    for (int i = 0; i < 300; ++i)
        bare.frame();
    for (auto _ : state)
        bare.frame();
}
BENCHMARK(BM_BareWorldFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
