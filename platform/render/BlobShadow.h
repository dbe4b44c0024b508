#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/reflect/TypeBuilderFwd.h"

#include <functional>
#include <glm/glm.hpp>
#include <vector>

namespace gh
{

struct EffectVertex;
class Mesh;

/// A soft dark oval laid on the ground under a moving object (a contact shadow that needs no shadow
/// map): one under the object itself and one under each of `wheels`. The ovals lie in the object's own
/// ground plane (its x–z plane), so they tilt with a truck on a slope. With wheels, the ground is where
/// the wheels touch it (`wheelRadius` below their centres); without, `ground` metres below the origin.
/// The renderer draws every blob of a frame in one batch. Still scenery (trees, rocks, houses) merges its
/// contact shadows into one mesh instead (`appendGroundBlob`), drawn with "materials/blobshadow".
class BlobShadow : public Component
{
public:
    static void describe(TypeBuilder<BlobShadow>& t);

    glm::vec2 size{2.4f, 5.6f}; ///< width (x) and length (z) of the oval under the object, metres
    glm::vec3 center{0.0f};     ///< the oval's centre in the object's axes (its y is replaced by the ground)
    float ground = -0.5f;       ///< height of the ground in the object's axes when there are no wheels
    float opacity = 0.6f;       ///< darkness at the centre, 0 … 1
    std::vector<Handle<SceneObject>> wheels;
    float wheelRadius = 0.5f;        ///< metres from a wheel's centre to the ground
    glm::vec2 wheelSize{0.8f, 1.2f}; ///< width and length of the oval under each wheel, metres

    /// Appends this object's ovals as triangles (texture coordinates 0 … 1 across each oval).
    void appendBlobs(std::vector<EffectVertex>& out) const;

    /// Height of the ground at a world point (x, z).
    using GroundHeight = std::function<float(float x, float z)>;
    /// Appends to `into` a square `2 × radius` wide around the world point `centre`, facing up, made of
    /// `cells` × `cells` quads whose corners lie just above `groundAt` (or above `centre` without it), placed
    /// by `toLocal` into the mesh's axes; texture coordinates run 0 … 1 across it, as the blob texture wants.
    /// More cells drape a wide square over uneven ground.
    static void appendGroundBlob(Mesh& into, const glm::vec3& centre, float radius, const GroundHeight& groundAt = {},
                                 const glm::mat4& toLocal = glm::mat4(1.0f), int cells = 1);

private:
    /// Height of the ground in the object's axes.
    [[nodiscard]] float groundHeight() const;
};

} // namespace gh
