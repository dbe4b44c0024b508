#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

namespace gh
{

class SceneObject;
class TransformListener;

/// Whether a translation or rotation is given in the object's own axes or the world's.
enum class Space
{
    Self,
    World
};

/// Position, rotation and scale of a scene object relative to its parent.
/// Axes: +x right, +y up, +z forward; a positive angle about +y turns +z toward +x. Angles are degrees.
class Transform
{
public:
    explicit Transform(SceneObject& owner) : m_owner(owner) {}

    [[nodiscard]] const glm::vec3& localPosition() const { return m_localPosition; }
    void setLocalPosition(const glm::vec3& p)
    {
        m_localPosition = p;
        markMoved();
    }
    [[nodiscard]] const glm::quat& localRotation() const { return m_localRotation; }
    void setLocalRotation(const glm::quat& q)
    {
        m_localRotation = glm::normalize(q);
        markMoved();
    }
    [[nodiscard]] const glm::vec3& localScale() const { return m_localScale; }
    void setLocalScale(const glm::vec3& s)
    {
        m_localScale = s;
        markMoved();
    }
    /// Local rotation as Euler angles in degrees (applied z, then x, then y), each in 0 … 360.
    [[nodiscard]] glm::vec3 localEulerAngles() const;
    void setLocalEulerAngles(const glm::vec3& degrees);

    /// World position.
    [[nodiscard]] glm::vec3 position() const;
    void setPosition(const glm::vec3& world);
    /// World rotation.
    [[nodiscard]] glm::quat rotation() const;
    void setRotation(const glm::quat& world);
    /// World rotation as Euler angles in degrees (z, then x, then y), each in 0 … 360; y is the heading.
    [[nodiscard]] glm::vec3 eulerAngles() const;
    void setEulerAngles(const glm::vec3& degrees);
    /// Scale of the world matrix along the object's axes (ignores shear).
    [[nodiscard]] glm::vec3 lossyScale() const;

    [[nodiscard]] glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    [[nodiscard]] glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
    [[nodiscard]] glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }

    /// Moves by `offset`, in the object's own axes (Space::Self) or the world's.
    void translate(const glm::vec3& offset, Space space = Space::Self);
    /// Rotates by Euler angles in degrees (z, then x, then y) about its own axes or the world's.
    void rotate(const glm::vec3& eulerDegrees, Space space = Space::Self);
    /// Rotates by `degrees` about `axis` (own or world axes).
    void rotate(const glm::vec3& axis, float degrees, Space space = Space::Self);
    /// Turns the object so that its forward axis points at `worldPoint`, its up axis as close to `up` as it can.
    void lookAt(const glm::vec3& worldPoint, const glm::vec3& up = glm::vec3(0, 1, 0));

    /// The matrix from local coordinates to world coordinates (scale, then rotation, then position); kept
    /// until this transform or a parent's changes.
    [[nodiscard]] const glm::mat4& localToWorldMatrix() const;
    /// Tells the transform that its object has a new parent: the world pose is worked out again.
    void parentChanged() { markMoved(); }
    /// A number that changes whenever the world pose may have changed after this call (this transform or
    /// one above it was set). Equal numbers mean an unchanged world pose; a caller that keeps the number
    /// can skip its work while it stays the same.
    [[nodiscard]] std::uint64_t version() const;
    /// `listener` is told each time the world pose may have changed after it was last read. Not owned: it
    /// stays registered until removeListener.
    void addListener(TransformListener& listener);
    void removeListener(TransformListener& listener);
    [[nodiscard]] glm::vec3 transformPoint(const glm::vec3& local) const;
    [[nodiscard]] glm::vec3 transformDirection(const glm::vec3& local) const { return rotation() * local; }
    [[nodiscard]] glm::vec3 inverseTransformPoint(const glm::vec3& world) const;
    [[nodiscard]] glm::vec3 inverseTransformDirection(const glm::vec3& world) const;

    /// Euler helpers shared with other code: degrees (z, then x, then y) to a rotation and back.
    [[nodiscard]] static glm::quat fromEuler(const glm::vec3& degrees);
    [[nodiscard]] static glm::vec3 toEuler(const glm::quat& rotation);

private:
    [[nodiscard]] const Transform* parent() const;
    /// Drops the kept world pose of this transform and of every transform below it.
    void markMoved();
    void updateWorld() const;

    SceneObject& m_owner;
    glm::vec3 m_localPosition{0.0f};
    glm::quat m_localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 m_localScale{1.0f};
    // The world pose, worked out on first use after a change. A stale transform's children are stale too,
    // so marking stops at a transform that is already stale.
    mutable glm::mat4 m_world{1.0f};
    mutable glm::quat m_worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    mutable bool m_stale = true;
    // Counts the times the kept world pose was dropped. The pose is worked out when the version is read,
    // so every later change drops it again and moves the count on.
    std::uint64_t m_version = 0;
    std::vector<TransformListener*> m_listeners; ///< not owned; told in markMoved
};

} // namespace gh
