#pragma once

#include "platform/core/Component.h"
#include "platform/reflect/TypeBuilderFwd.h"

#include <glm/glm.hpp>
#include <vector>

namespace gh
{

/// Emits soft round particles (tyre smoke, dust) at given world points; they rise, grow and fade over
/// their lifetime. The renderer draws the live particles; without one they still age, so tests can count.
class ParticleEmitter : public Component
{
public:
    struct Particle
    {
        glm::vec3 position;
        glm::vec3 velocity;
        float age;  ///< seconds since emitted
        float size; ///< current diameter, metres
    };

    static void describe(TypeBuilder<ParticleEmitter>& t);

    float lifetime = 1.6f;                       ///< seconds a particle lives
    float startSize = 0.5f;                      ///< metres
    float endSize = 2.2f;                        ///< metres at the end of its life
    glm::vec3 drift{0.0f, 0.6f, 0.0f};           ///< velocity given to each particle, m/s, world
    glm::vec4 color{0.85f, 0.85f, 0.85f, 0.55f}; ///< colour and starting opacity
    int maxParticles = 256;                      ///< oldest particles are dropped beyond this

    /// Emits `count` particles at `worldPosition`.
    void emit(const glm::vec3& worldPosition, int count = 1);
    [[nodiscard]] const std::vector<Particle>& particles() const { return m_particles; }

    void update() override;

private:
    friend struct ParticleEmitterAccess;

    // For the tests, through ParticleEmitterAccess (internal/ParticleEmitterAccess.h).
    [[nodiscard]] long emittedCount() const { return m_emitted; }

    std::vector<Particle> m_particles;
    long m_emitted = 0;
};

} // namespace gh
