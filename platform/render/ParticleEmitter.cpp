/*
 * Keeps a list of particles in order of emission: emit appends to it, and update ages, moves and
 * resizes each one and removes those past their lifetime.
 */
#include "platform/render/ParticleEmitter.h"

#include "platform/core/Engine.h"
#include "platform/reflect/TypeBuilder.h"

#include <algorithm>

namespace gh
{

void ParticleEmitter::describe(TypeBuilder<ParticleEmitter>& t)
{
    t.field("lifetime", &ParticleEmitter::lifetime)
        .field("startSize", &ParticleEmitter::startSize)
        .field("endSize", &ParticleEmitter::endSize)
        .field("drift", &ParticleEmitter::drift)
        .field("color", &ParticleEmitter::color)
        .field("maxParticles", &ParticleEmitter::maxParticles);
}

void ParticleEmitter::emit(const glm::vec3& worldPosition, int count)
{
    for (int i = 0; i < count; ++i)
    {
        // The oldest particle is at the front, so that one makes room. A limit of zero or less
        // counts as 1.
        if (static_cast<int>(m_particles.size()) >= std::max(1, maxParticles))
            m_particles.erase(m_particles.begin());
        m_particles.push_back({worldPosition, drift, 0.0f, startSize});
        ++m_emitted;
    }
}

void ParticleEmitter::update()
{
    const float dt = engine().time().deltaTime();
    for (auto& p : m_particles)
    {
        p.age += dt;
        p.position += p.velocity * dt;
        // A lifetime of zero skips the division and goes straight to the end size; such particles
        // are removed below.
        const float t = lifetime > 0.0f ? std::clamp(p.age / lifetime, 0.0f, 1.0f) : 1.0f;
        p.size = startSize + (endSize - startSize) * t;
    }
    std::erase_if(m_particles, [this](const Particle& p) { return p.age >= lifetime; });
}

} // namespace gh
