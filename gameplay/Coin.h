#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/reflect/TypeBuilderFwd.h"

namespace gh
{
class AudioSource;
}

/// A coin the truck collects by driving through it: 3 gold, saved at once, and 3 of cargo value.
class Coin : public gh::Component
{
public:
    static constexpr int kValue = 3;

    static void describe(gh::TypeBuilder<Coin>& t);
    void awake() override;
    void onTriggerEnter(gh::SceneObject& other) override;

    /// The pickup sound; it must live on an object that outlives the coin.
    gh::Handle<gh::AudioSource> coinSound;

    /// A coin has just been picked up (lowered by the cargo-value display).
    static inline bool banCules = false;

private:
    bool m_taken = false; ///< a second contact before the coin is gone pays nothing
};
