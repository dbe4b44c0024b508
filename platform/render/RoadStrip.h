#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/reflect/TypeBuilderFwd.h"

#include <glm/glm.hpp>
#include <memory>
#include <vector>

namespace gh
{

class Material;

/// A road (flat ribbon) or a wall along a centre line, made when the component wakes and drawn by the
/// object's MeshRenderer (added if the object has none). The line is `points` in the object's axes, or,
/// when `path` is set, the positions of that object's children.
class RoadStrip : public Component
{
public:
    static void describe(TypeBuilder<RoadStrip>& t);

    std::vector<glm::vec3> points;
    Handle<SceneObject> path;
    bool closed = false;     ///< joins the last point to the first
    float width = 8.0f;      ///< road width, metres (walls: thickness)
    float wallHeight = 0.0f; ///< 0: a road; above 0: a wall this high, metres
    float uvLength = 8.0f;   ///< metres of line per texture repeat
    float lift = 0.03f;      ///< raises a road above the ground under it, metres
    std::shared_ptr<Material> material;

    void awake() override;
    /// Builds the mesh again from the current line (after moving points at run time).
    void rebuild();

private:
    [[nodiscard]] std::vector<glm::vec3> centreLine() const;
};

} // namespace gh
