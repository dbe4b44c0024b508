#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/reflect/TypeBuilderFwd.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

namespace gh
{
class RigidBody;
}

/// Loads the level's cargo packages onto the bed of the player's truck when the level starts. The packages
/// are the children of this object that carry a rigid body. They stay out of the truck's hierarchy, so a
/// package never counts as the player (coins, gas stations); they are set down in a grid on the bed floor
/// that the truck's TruckBed gives, at rest relative to the truck, and from then on only friction and the
/// bed's walls keep them there. Until an active truck tagged "Player" is found, the packages wait, held
/// still, where the scene put them. When code puts the truck somewhere else in one step (a script's move
/// or turn), the packages that were on its bed go with it, where they lay.
class CargoLoader : public gh::Component
{
public:
    static void describe(gh::TypeBuilder<CargoLoader>& t);
    void awake() override;
    void fixedUpdate() override;

    float clearance = 0.02f; ///< gap left under each package when it is set down, metres (≥ 0)
    float spacing = 0.05f;   ///< least room kept between packages side by side, metres (≥ 0)

    /// The truck the packages were loaded onto; missing before loading (or once that truck is gone).
    [[nodiscard]] const gh::Handle<gh::SceneObject>& loadedOnto() const { return m_truck; }
    /// How many packages are on that truck's bed now: within its walls and no higher than a package
    /// standing on the wall tops. 0 before loading.
    [[nodiscard]] int packagesOnBed() const;

private:
    struct Package
    {
        gh::Handle<gh::SceneObject> object;
        glm::vec3 waitPosition{0.0f}; ///< where the scene put it, world
        glm::quat waitRotation{1.0f, 0.0f, 0.0f, 0.0f};
        bool onBed = false;          ///< on the truck's bed at the last step
        glm::vec3 bedPosition{0.0f}; ///< its pose in the truck's axes then
        glm::quat bedRotation{1.0f, 0.0f, 0.0f, 0.0f};
    };

    [[nodiscard]] gh::SceneObject* findPlayerTruck() const;
    [[nodiscard]] bool isOnBed(const gh::SceneObject& truck, gh::SceneObject& package) const;
    void load(gh::SceneObject& truck);
    /// True when the truck is far from where its own motion since the last step would have taken it.
    [[nodiscard]] bool wasPutElsewhere(const gh::SceneObject& truck) const;
    /// Puts the packages that were on the bed at the last step back there, at the truck's new place.
    void carryAlong(gh::SceneObject& truck);
    /// Notes which packages are on the bed and where, and the truck's motion, for the next step.
    void remember(const gh::SceneObject& truck);
    /// Gives `package` the velocity of the truck's bed at its place.
    static void moveWithTruck(const gh::SceneObject& truck, gh::SceneObject& package);
    void holdStill();

    std::vector<Package> m_packages;
    gh::Handle<gh::SceneObject> m_truck;
    bool m_loaded = false;
    glm::vec3 m_truckPosition{0.0f}; ///< the truck's pose and motion at the last step
    glm::quat m_truckRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 m_truckVelocity{0.0f};
    float m_truckSpin = 0.0f; ///< rad/s
};
