#pragma once

#include "platform/core/Component.h"
#include "platform/reflect/TypeBuilder.h"

#include <glm/glm.hpp>
#include <string>
#include <vector>

/// Scenery spread over an area when the object wakes: "trees", "rocks" or "buildings", placed on the
/// scene's terrain away from roads and water. Each kind is drawn as a few merged meshes (one draw per
/// colour) and gets a static collider per item, so trucks cannot drive through it.
class Scatter : public gh::Component
{
public:
    static void describe(gh::TypeBuilder<Scatter>& t);
    void awake() override;

    std::string kind = "trees";                 ///< "trees", "rocks" or "buildings"
    glm::vec4 area{0.0f, 0.0f, 100.0f, 100.0f}; ///< centre x, z and width, depth, world metres
    int count = 50;
    int seed = 7;
    float minSize = 0.8f; ///< scale range of the items
    float maxSize = 1.4f;
    float roadMargin = 4.0f; ///< metres kept clear beyond a road's edge
    float spacing = 4.0f;    ///< least distance between items, metres
    /// Round places kept free of items, (x, z, radius) in world metres: coin lines, yards, sites.
    std::vector<glm::vec3> clearings;
    bool colliders = true;
    glm::vec4 colorA{0.16f, 0.42f, 0.18f, 1.0f}; ///< foliage, rock or wall colour
    glm::vec4 colorB{0.36f, 0.25f, 0.16f, 1.0f}; ///< trunk or roof colour
};
