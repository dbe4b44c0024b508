#pragma once

#include "platform/core/Component.h"
#include "platform/reflect/TypeBuilderFwd.h"

#include <glm/glm.hpp>

namespace gh
{

/// A directional light (the sun) shining along its object's +z. The first running light of the active
/// scene replaces the scene's "render" sun; without one the scene's sun lights the picture.
class Light : public Component
{
public:
    static void describe(TypeBuilder<Light>& t);

    glm::vec3 color{1.0f, 0.96f, 0.88f};
    float intensity = 1.0f;
    /// Whether it casts shadows (when the quality settings draw them).
    bool shadows = true;
};

} // namespace gh
