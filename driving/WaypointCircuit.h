#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/reflect/TypeBuilderFwd.h"

#include <glm/glm.hpp>
#include <vector>

namespace gh
{
class SceneObject;
}

/// A closed route through waypoints, in order, back to the first. The waypoints are the objects listed
/// in `waypoints`, else the positions in `points` (local to this object), else this object's children.
/// Distances are metres along the route from the first waypoint, on the ground plane.
class WaypointCircuit : public gh::Component
{
public:
    static void describe(gh::TypeBuilder<WaypointCircuit>& t);

    std::vector<gh::Handle<gh::SceneObject>> waypoints; ///< waypoint objects in driving order
    std::vector<glm::vec3> points;                      ///< or positions, local to this object

    /// Number of waypoints.
    [[nodiscard]] int Count() const;
    /// World position of waypoint `index` (wrapping).
    [[nodiscard]] glm::vec3 Point(int index) const;
    /// Length of the whole loop, metres.
    [[nodiscard]] float Length() const;
    /// The point `distance` metres along the route (wrapping around the loop).
    [[nodiscard]] glm::vec3 PositionAt(float distance) const;
    /// Unit direction of the route at `distance`.
    [[nodiscard]] glm::vec3 DirectionAt(float distance) const;
    /// Distance along the route of the route point nearest to `position` (0 … Length).
    [[nodiscard]] float Project(const glm::vec3& position) const;
    /// Distance from `position` to the nearest route point, metres, measured on the ground plane.
    [[nodiscard]] float DistanceFromRoute(const glm::vec3& position) const;
    /// Reads the waypoints again (after they moved).
    void Refresh();

private:
    void ensure() const;
    [[nodiscard]] int segmentAt(float distance, float& along) const;

    mutable std::vector<glm::vec3> m_points;
    mutable std::vector<float> m_starts; ///< distance of each waypoint along the route
    mutable float m_length = 0.0f;
    mutable bool m_ready = false;
};
