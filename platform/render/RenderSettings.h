#pragma once

#include "platform/reflect/LoadContext.h"

#include <glm/glm.hpp>

namespace gh
{

class Scene;
template <typename C> class TypeBuilder;

/// The look of one scene: sky, fog, sun and ambient light. Kept with the scene (a scene extension) and
/// read from its "render" section:
///
///     "render": { "sky": [r,g,b], "horizon": [r,g,b], "ambient": [r,g,b],
///                 "fog": { "enabled": true, "color": [r,g,b], "start": 60, "end": 260 },
///                 "sun": { "direction": [x,y,z], "color": [r,g,b], "intensity": 1, "disc": 1.5 },
///                 "clouds": { "cover": 0.4, "color": [r,g,b], "scale": 1.5, "speed": 0.004 } }
///
/// "sun" may also be just the direction [x,y,z]; "fog" without "enabled" is on. The sky runs from the
/// horizon colour to "sky" at the zenith; the fog takes the horizon colour unless it names its own, and
/// without a horizon colour the horizon takes the fog's (or, without fog, a lighter sky).
struct RenderSettings
{
    glm::vec3 skyColor{0.55f, 0.68f, 0.85f}; ///< at the zenith
    bool horizonSet = false;                 ///< the horizon colour was given (else it follows the fog)
    glm::vec3 horizonColor{0.78f, 0.84f, 0.92f};
    glm::vec3 ambientColor{0.38f, 0.40f, 0.45f};
    /// The scene's fog switch; linear fog from fogStart to fogEnd metres from the camera.
    bool fog = false;
    glm::vec3 fogColor{0.62f, 0.70f, 0.80f};
    float fogStart = 60.0f;
    float fogEnd = 300.0f;
    /// Direction the sunlight travels (need not be unit length).
    glm::vec3 sunDirection{-0.4f, -1.0f, -0.3f};
    glm::vec3 sunColor{1.0f, 0.96f, 0.88f};
    float sunIntensity = 1.0f;
    float sunDisc = 1.5f; ///< angular radius of the sun's disc in the sky, degrees (0: none)
    /// Clouds: share of the sky covered (0: none), colour, repeats of the pattern per unit of the cloud
    /// plane, and drift in repeats per second.
    float cloudCover = 0.35f;
    glm::vec3 cloudColor{1.0f, 1.0f, 1.0f};
    float cloudScale = 0.35f;
    float cloudSpeed = 0.004f;

    /// The colour the sky takes at the horizon.
    [[nodiscard]] glm::vec3 horizon() const;

    /// The settings of `scene` (made with the defaults on first use).
    [[nodiscard]] static RenderSettings& of(Scene& scene);
    /// Reads a "render" section into the settings of `scene`; fails through `ctx` on a bad value.
    static void readSection(const Json& section, Scene& scene, LoadContext& ctx);
    /// The settings' table: the keys of the "render" section, its blocks and checks.
    static void describe(TypeBuilder<RenderSettings>& t);
};

} // namespace gh
