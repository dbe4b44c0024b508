#pragma once

#include <cmath>
#include <cstdint>

/// A fingerprint of a run: FNV-1a over values rounded to a fixed step, so that a change of what the code
/// computes shows while noise below the step does not.
class QuantisedHash
{
public:
    /// `steps` per unit: 1000 hashes to the millimetre for metres.
    explicit QuantisedHash(double steps) : m_steps(steps) {}

    void add(float value)
    {
        const auto quantised = static_cast<std::int64_t>(std::llround(static_cast<double>(value) * m_steps));
        for (int byte = 0; byte < 8; ++byte)
        {
            m_hash ^= static_cast<std::uint64_t>(quantised >> (8 * byte)) & 0xFFu;
            m_hash *= 1099511628211ull;
        }
    }
    [[nodiscard]] std::uint64_t value() const { return m_hash; }

private:
    double m_steps;
    std::uint64_t m_hash = 1469598103934665603ull;
};
