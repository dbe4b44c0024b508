#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/reflect/TypeBuilderFwd.h"

#include <memory>

namespace gh
{
class AudioClip;
class AudioSource;
} // namespace gh

/// A road sign the truck can knock down: every hit sounds an impact, and the sign vanishes half a second
/// after the first. Contacts of several truck colliders in one frame count as one hit.
class DestroySign : public gh::Component
{
public:
    static constexpr float kRemoveDelay = 0.5f; ///< seconds from the first hit to the sign's removal
    static constexpr float kImpactVolume = 0.5f;

    static void describe(gh::TypeBuilder<DestroySign>& t);
    void start() override;
    void onCollisionEnter(const gh::Collision& collision) override;
    /// Removes the sign's object.
    void DestroySigns();

    std::shared_ptr<gh::AudioClip> impact; ///< the sound of the sign being hit

private:
    gh::Handle<gh::AudioSource> audioSource; ///< the source on the sign's own object
    bool m_removing = false;
    long m_lastHitFrame = -1;
};
