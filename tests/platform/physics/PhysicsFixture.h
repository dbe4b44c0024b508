#pragma once

#include "platform/core/Engine.h"
#include "platform/core/Events.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

/// Writes every trigger and collision callback its object receives as "enter A", "exit A", "hit A".
class EventLog : public gh::Component
{
public:
    explicit EventLog(std::vector<std::string>* sink = nullptr) : out(sink) {}
    void onTriggerEnter(gh::SceneObject& other) override { add("enter " + other.name()); }
    void onTriggerExit(gh::SceneObject& other) override { add("exit " + other.name()); }
    void onCollisionEnter(const gh::Collision& c) override
    {
        add("hit " + (c.other ? c.other->name() + "/" + c.other->tag() : std::string("?")));
        lastCollision = c;
    }
    void add(const std::string& what)
    {
        const std::string line = object().name() + ": " + what;
        events.push_back(line);
        if (out)
            out->push_back(line);
    }

    std::vector<std::string>* out;
    std::vector<std::string> events;
    gh::Collision lastCollision;
};

/// An engine with the physics system and helpers to build small worlds in the active scene.
struct PhysicsFixture : ::testing::Test
{
    // The log and the system outlive the engine: its shutdown still reports trigger exits.
    std::vector<std::string> log;
    gh::PhysicsSystem physics;
    gh::Engine engine;

    PhysicsFixture() { engine.addSystem(physics); }

    gh::Scene& scene() { return engine.activeScene(); }

    gh::SceneObject& box(const std::string& name, glm::vec3 position, glm::vec3 size, bool trigger = false)
    {
        gh::SceneObject& o = scene().createObject(name);
        o.setActive(false); // components join the world when the object activates, with their fields set
        o.transform().setPosition(position);
        auto& c = o.addComponent<gh::BoxCollider>();
        c.size = size;
        c.isTrigger = trigger;
        o.setActive(true);
        return o;
    }

    gh::SceneObject& ball(const std::string& name, glm::vec3 position, float radius = 0.5f, float mass = 1.0f,
                          bool gravity = true)
    {
        gh::SceneObject& o = scene().createObject(name);
        o.setActive(false);
        o.transform().setPosition(position);
        o.addComponent<gh::SphereCollider>().radius = radius;
        auto& body = o.addComponent<gh::RigidBody>();
        body.mass = mass;
        body.useGravity = gravity;
        o.setActive(true);
        return o;
    }

    EventLog& watch(gh::SceneObject& o) { return o.addComponent<EventLog>(&log); }

    /// Runs frames of one physics step each (0.02 s).
    void steps(int n)
    {
        for (int i = 0; i < n; ++i)
            engine.runFrame(gh::Time::kFixedStep);
    }
};
