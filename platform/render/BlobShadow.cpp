/*
 * Builds the geometry of contact shadows in two ways. For moving objects, appendBlobs turns the
 * component's sizes and wheels into world-space triangles, with groundHeight telling how far below
 * the origin the main oval lies. For still scenery, appendGroundBlob drapes a square over the
 * ground and merges it into a mesh. Both raise their result by kLift.
 */
#include "platform/render/BlobShadow.h"

#include "platform/core/SceneObject.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderFrame.h"

namespace gh
{

namespace
{
// Lifts the ovals off the ground so that they win the depth test over it.
constexpr float kLift = 0.08f;

// The half vectors span the rectangle from its centre: halfX (1,0,0) and halfZ (0,0,2) about the
// origin put a at (-1,0,-2) and c at (1,0,2). The two triangles share the diagonal from a to c, so
// an oval costs six vertices.
void addOval(std::vector<EffectVertex>& out, const glm::vec3& centre, const glm::vec3& halfX, const glm::vec3& halfZ,
             const glm::vec4& colour)
{
    const EffectVertex a{centre - halfX - halfZ, {0, 0}, colour};
    const EffectVertex b{centre - halfX + halfZ, {0, 1}, colour};
    const EffectVertex c{centre + halfX + halfZ, {1, 1}, colour};
    const EffectVertex d{centre + halfX - halfZ, {1, 0}, colour};
    out.insert(out.end(), {a, b, c, a, c, d});
}
} // namespace

void BlobShadow::describe(TypeBuilder<BlobShadow>& t)
{
    t.field("size", &BlobShadow::size)
        .field("center", &BlobShadow::center)
        .field("ground", &BlobShadow::ground)
        .field("opacity", &BlobShadow::opacity)
        .field("wheels", &BlobShadow::wheels)
        .field("wheelRadius", &BlobShadow::wheelRadius)
        .field("wheelSize", &BlobShadow::wheelSize)
        .check(
            [](BlobShadow& b, LoadContext& ctx)
            {
                if (b.opacity < 0.0f || b.opacity > 1.0f)
                    ctx.fail("opacity must lie in 0 … 1, got " + std::to_string(b.opacity));
                if (b.size.x < 0.0f || b.size.y < 0.0f || b.wheelSize.x < 0.0f || b.wheelSize.y < 0.0f)
                    ctx.fail("sizes must not be negative");
            });
}

float BlobShadow::groundHeight() const
{
    float sum = 0.0f;
    int count = 0;
    const Transform& own = transform();
    for (const Handle<SceneObject>& wheel : wheels)
        if (const SceneObject* w = wheel.get())
        {
            sum += own.inverseTransformPoint(w->transform().position()).y;
            ++count;
        }
    return count > 0 ? sum / static_cast<float>(count) - wheelRadius : ground;
}

void BlobShadow::appendBlobs(std::vector<EffectVertex>& out) const
{
    if (opacity <= 0.0f)
        return;
    const Transform& own = transform();
    // The axes are brought to unit length so that the ovals keep their size in metres when the
    // object is scaled.
    const glm::vec3 up = glm::normalize(own.up());
    const glm::vec3 right = glm::normalize(own.right());
    const glm::vec3 forward = glm::normalize(own.forward());
    const glm::vec4 colour(0.0f, 0.0f, 0.0f, opacity);
    const glm::vec3 local(center.x, groundHeight(), center.z);
    const glm::vec3 base = glm::vec3(own.localToWorldMatrix() * glm::vec4(local, 1.0f)) + up * kLift;
    if (size.x > 0.0f && size.y > 0.0f)
        addOval(out, base, right * (size.x * 0.5f), forward * (size.y * 0.5f), colour);
    for (const Handle<SceneObject>& wheel : wheels)
    {
        const SceneObject* w = wheel.get();
        if (!w || !w->activeInHierarchy())
            continue;
        // The wheel's axle, laid into the ground plane: the oval turns with the steering.
        glm::vec3 axle = w->transform().right();
        // Taking away the part along `up` leaves the axle's direction within the ground plane. An
        // axle standing nearly upright leaves almost nothing to normalise, so the object's own
        // right axis takes its place.
        axle -= up * glm::dot(axle, up);
        axle = glm::length(axle) > 1e-4f ? glm::normalize(axle) : right;
        const glm::vec3 along = glm::cross(up, axle);
        // The lift is already taken off the way down: radius 0.5 puts the oval 0.42 below the
        // wheel's centre.
        const glm::vec3 contact = w->transform().position() - up * (wheelRadius - kLift);
        addOval(out, contact, axle * (wheelSize.x * 0.5f), along * (wheelSize.y * 0.5f), colour);
    }
}

void BlobShadow::appendGroundBlob(Mesh& into, const glm::vec3& centre, float radius, const GroundHeight& groundAt,
                                  const glm::mat4& toLocal, int cells)
{
    // The unit plane's corners (−0.5 … 0.5, texture 0 … 1), stretched and draped over the ground.
    static const std::shared_ptr<Mesh> single = Mesh::plane(1.0f, 1, 1.0f);
    const std::shared_ptr<Mesh> unit = cells > 1 ? Mesh::plane(1.0f, cells, 1.0f) : single;
    // A copy, because the one-cell plane is shared by all calls and must keep its unit corners.
    std::vector<Vertex> corners = unit->vertices();
    for (Vertex& v : corners)
    {
        // Unit corners run from -0.5 to 0.5, so a radius of 3 spreads them from -3 to 3 around the
        // centre. The height is looked up in world axes, hence toLocal comes last.
        glm::vec3 world(centre.x + v.position.x * 2.0f * radius, centre.y, centre.z + v.position.z * 2.0f * radius);
        world.y = (groundAt ? groundAt(world.x, world.z) : centre.y) + kLift;
        v.position = glm::vec3(toLocal * glm::vec4(world, 1.0f));
    }
    into.append(Mesh(std::move(corners), unit->indices()));
}

} // namespace gh
