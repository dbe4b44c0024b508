#pragma once

#include "gameplay/Coin.h"
#include "gameplay/Countdown.h"
#include "gameplay/GameplayTypes.h"
#include "gameplay/GasStationBox.h"
#include "gameplay/PachetColect.h"
#include "gameplay/ScoringSystem.h"
#include "gameplay/TotalScoreOpenWorld.h"
#include "platform/audio/AudioMixer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RigidBody.h"
#include "platform/reflect/TypeRegistry.h"
#include "tests/support/GameFixture.h"

#include <glm/glm.hpp>

// An open-world level built in the test: the game's surroundings (a save store over a preference store in
// a scratch folder), physics, a silent mixer that records what played, and the player's truck — a body
// tagged "Player" with two wheel objects under it. Every shared value of the open world starts from its
// process value.
struct GameplayFixture : GameFixture
{
    gh::PhysicsSystem physics;
    std::shared_ptr<gh::AudioMixer> mixer = std::make_shared<gh::AudioMixer>();
    gh::TypeRegistry types;
    gh::SceneObject* truck = nullptr;
    gh::SceneObject* wheelLeft = nullptr;
    gh::SceneObject* wheelRight = nullptr;
    gh::SceneObject* crate = nullptr; // an untagged object that moves around the level

    void SetUp() override
    {
        engine.addSystem(physics);
        engine.setService(mixer);
        engine.addSystem(*mixer);
        registerGameplayTypes(types);
        GameFixture::SetUp();
        Coin::banCules = false;
        PachetColect::obiectPicat = false;
        GasStationBox::charging = false;
        Countdown::totalTime = 0.0f;
        ScoringSystem::levelScore = 0;
        TotalScoreOpenWorld::totalScoreOpenWorld = 0;
        truck = &body("Truck", {0, 50, 0});
        truck->setTag("Player");
        wheelLeft = make("WheelFL").get();
        wheelLeft->setParent(truck);
        wheelRight = make("WheelFR").get();
        wheelRight->setParent(truck);
        crate = &body("Crate", {0, 80, 0});
    }
    void TearDown() override
    {
        GameFixture::TearDown();
        // The systems are members of this fixture and go before the engine does.
        engine.removeSystem(*mixer);
        engine.removeSystem(physics);
    }

    /// A body without gravity, 2 × 1 × 1 m, at `position`: it keeps whatever velocity it is given.
    gh::SceneObject& body(const std::string& name, glm::vec3 position)
    {
        gh::SceneObject& o = engine.activeScene().createObject(name);
        o.setActive(false); // joins the world when activated, with its fields set
        o.transform().setPosition(position);
        o.addComponent<gh::BoxCollider>().size = {2, 1, 1};
        o.addComponent<gh::RigidBody>().useGravity = false;
        o.setActive(true);
        return o;
    }
    /// A trigger box of `size` at `position`, inactive until the caller has added its components.
    gh::SceneObject& triggerBox(const std::string& name, glm::vec3 position, glm::vec3 size = {1, 2, 2})
    {
        gh::SceneObject& o = engine.activeScene().createObject(name);
        o.setActive(false);
        o.transform().setPosition(position);
        auto& c = o.addComponent<gh::BoxCollider>();
        c.size = size;
        c.isTrigger = true;
        return o;
    }
    /// Moves a body; the physics world teleports it there in the next step.
    static void place(gh::SceneObject& o, glm::vec3 position) { o.transform().setPosition(position); }

    /// Sets the saved gold and stores it, as an earlier visit or a rewarded video would have left it.
    void storeGold(int gold)
    {
        SaveManager::Instance->state->gold = gold;
        SaveManager::Instance->Save();
    }
    /// The gold of the record in the preference store, read back as the next start of the game would.
    int storedGold() const
    {
        const auto entry = prefs->getString(SaveManager::kSaveKey);
        EXPECT_TRUE(entry);
        return entry ? Helper::Deserialize<SaveState>(Helper::Decrypt(*entry)).gold : 0;
    }
    /// A working value of a component, read through its type table as scripts read it.
    template <typename T> T working(const gh::Component& c, const std::string& type, const std::string& field) const
    {
        return types.find(type)->field(field)->write(c).template get<T>();
    }
    static bool gone(const gh::Handle<gh::SceneObject>& o) { return o.get() == nullptr; }
};
