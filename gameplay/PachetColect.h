#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/reflect/TypeBuilderFwd.h"

namespace gh
{
class AudioSource;
}

/// A cargo package on the truck's bed. It is lost when it touches the terrain (the object named
/// "Terrain") or water (an object tagged "Water"): it vanishes and its value comes off the cargo value
/// and the running gold total. When the cargo value is already 0 or less, a loss only sets it to 0.
class PachetColect : public gh::Component
{
public:
    static constexpr const char* kTerrainName = "Terrain";
    static constexpr const char* kWaterTag = "Water";

    static void describe(gh::TypeBuilder<PachetColect>& t);
    void awake() override;
    void onCollisionEnter(const gh::Collision& collision) override;
    /// Water is a trigger volume, so a package sinking into the lake is told by a trigger entry.
    void onTriggerEnter(gh::SceneObject& other) override;

    gh::Handle<gh::AudioSource> impactSound; ///< must live on an object that outlives the package
    int nrPachete = 0;                       ///< the cargo value at the start of the level
    int valoarePachet = 0;                   ///< the value lost with this package

    /// A cargo package has just been lost (lowered by the cargo-value display).
    static inline bool obiectPicat = false;

private:
    [[nodiscard]] static bool losesPackage(const gh::SceneObject& other);
    void lose();

    bool m_lost = false; ///< a second contact before the package is gone costs nothing
};
