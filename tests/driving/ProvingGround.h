#pragma once

#include "content/ContentAssets.h"
#include "driving/BackButton.h"
#include "driving/CarController.h"
#include "driving/CarUserControl.h"
#include "driving/ComputerDriver.h"
#include "driving/DrivingTypes.h"
#include "driving/ForwardButton.h"
#include "driving/WaypointCircuit.h"
#include "platform/app/PlatformTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/Events.h"
#include "platform/core/Scene.h"
#include "platform/input/Axes.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/reflect/AssetRegistry.h"
#include "platform/reflect/SceneFileReader.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/vehicles/WheelEffects.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

/// Runs a callback in every physics step after the trucks have moved (it is made after them, so its
/// fixedUpdate comes after theirs): it sees what Move has just done.
class StepProbe : public gh::Component
{
public:
    std::function<void()> onStep;
    void fixedUpdate() override
    {
        if (onStep)
            onStep();
    }
};

/// The proving ground scene, loaded with every type the trucks use, and helpers to drive a truck.
struct ProvingGroundFixture : ::testing::Test
{
    gh::PhysicsSystem physics; // outlives the engine, which still calls it at shutdown
    gh::Engine engine;
    gh::TypeRegistry types;
    gh::AssetRegistry assets{GEARHAUL_SOURCE_DIR "/assets"};
    std::shared_ptr<gh::SceneFileReader> reader;
    std::shared_ptr<gh::Axes> axes = std::make_shared<gh::Axes>();

    ProvingGroundFixture()
    {
        reader = std::make_shared<gh::SceneFileReader>(types, assets);
        gh::registerPlatformTypes(types, assets, *reader, contentAssets());
        registerDrivingTypes(types);
        engine.scenes().setSource(reader);
        engine.addSystem(physics);
        engine.setService(axes);
    }

    /// Loads the proving ground; `keepOpponent` false removes the computer-driven truck.
    void load(bool keepOpponent = false)
    {
        engine.scenes().loadSceneNow("ProvingGround");
        if (!keepOpponent)
            engine.activeScene().findObject("Opponent")->setActive(false);
        // One frame: the trucks start and wire themselves to the pedals.
        engine.runFrame(gh::Time::kFixedStep);
    }

    gh::SceneObject& truck() { return *engine.activeScene().findObject("Truck"); }
    CarController& car() { return *truck().getComponent<CarController>(); }
    gh::RigidBody& body() { return *truck().getComponent<gh::RigidBody>(); }
    CarUserControl& control() { return *truck().getComponent<CarUserControl>(); }

    /// Swaps the scene's truck for truck `n` (1 … 17) at `position`, heading `headingDegrees`, with
    /// `carFields` set on its CarController; `settle` lets it stand for half a second.
    gh::SceneObject& placeTruck(int n, glm::vec3 position = {0, 0.7f, 0}, float headingDegrees = 0.0f,
                                gh::Json carFields = gh::Json::object(), bool settle = true)
    {
        gh::SceneObject& old = truck();
        old.setName("OldTruck");
        old.destroy();
        carFields["type"] = "CarController";
        gh::Json instance = {{"name", "Truck"},
                             {"position", {position.x, position.y, position.z}},
                             {"rotation", {0, headingDegrees, 0}},
                             {"components", gh::Json::array({carFields})}};
        gh::SceneObject& t = reader->instantiate(engine.activeScene(), "trucks/truck" + std::to_string(n), instance);
        if (settle)
            run(0.5f);
        return t;
    }

    StepProbe& probe() { return engine.activeScene().createObject("Probe").addComponent<StepProbe>(); }

    /// Runs `seconds` of frames of one physics step each.
    void run(float seconds)
    {
        const int n = static_cast<int>(seconds / gh::Time::kFixedStep + 0.5f);
        for (int i = 0; i < n; ++i)
            engine.runFrame(gh::Time::kFixedStep);
    }

    /// Runs until `done` holds or `seconds` pass; returns whether it held.
    bool runUntil(const std::function<bool()>& done, float seconds)
    {
        const int n = static_cast<int>(seconds / gh::Time::kFixedStep + 0.5f);
        for (int i = 0; i < n; ++i)
        {
            engine.runFrame(gh::Time::kFixedStep);
            if (done())
                return true;
        }
        return false;
    }

    void press(gh::SceneObject& pedal)
    {
        pedal.forEachRunning([](gh::Component& c) { c.onPointerDown({}); });
    }
    void release(gh::SceneObject& pedal)
    {
        pedal.forEachRunning([](gh::Component& c) { c.onPointerUp({}); });
    }
    gh::SceneObject& forwardPedal() { return *engine.activeScene().findObject("Forward"); }
    gh::SceneObject& backPedal() { return *engine.activeScene().findObject("Backward"); }
    float speedMps() { return glm::length(body().velocity()); }
};
