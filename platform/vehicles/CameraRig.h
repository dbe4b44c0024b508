#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/reflect/TypeBuilderFwd.h"

#include <glm/glm.hpp>

namespace gh
{

/// Moves its camera with the player's truck: a point given in the truck's heading frame (x right, y up,
/// z forward), reached smoothly, looking at another such point. Chase, far chase, cab, top-down and side
/// views are rigs with different points and speeds. The camera never ends up inside the terrain or a wall:
/// it stops short of whatever lies between the truck and its place, and stays above the ground. A rig
/// moves its own object, or the `camera` object it names: a level's five views then share one main camera
/// (and its view distance), and switching views is activating another rig.
class CameraRig : public Component
{
public:
    static void describe(TypeBuilder<CameraRig>& t);
    void onEnable() override;
    void lateUpdate() override;

    /// The object followed; when missing or inactive, the first active object tagged "Player".
    Handle<SceneObject> target;
    /// The camera object moved by this rig; its own object when empty.
    Handle<SceneObject> camera;
    glm::vec3 offset{0.0f, 2.8f, -7.5f}; ///< camera position in the target's heading frame, metres
    glm::vec3 look{0.0f, 1.2f, 4.0f};    ///< the point looked at, same frame
    float followSpeed = 6.0f;            ///< how fast the position catches up, 1/s (0: rigid)
    float turnSpeed = 3.0f;              ///< how fast the heading swings after the target, 1/s (0: rigid)
    float clearance = 0.5f;              ///< metres kept from the ground and from obstacles

    /// The object followed this frame, or nullptr.
    [[nodiscard]] SceneObject* followed();

private:
    void place(float dt, bool snap);
    [[nodiscard]] glm::vec3 avoidObstacles(SceneObject& truck, const glm::vec3& from, const glm::vec3& to) const;

    Handle<SceneObject> m_followed;
    glm::vec3 m_heading{0.0f, 0.0f, 1.0f};
    glm::vec3 m_position{0.0f};
    bool m_placed = false;
};

} // namespace gh
