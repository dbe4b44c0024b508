/*
 * Picks the camera that draws and converts between world, view, clip space and pixels. The choice
 * runs over a cached list kept as an engine service: onEnable and onDisable empty it, findCamera
 * refills it when it is out of date, and current and main each pass their own rule for the better
 * camera. Both pixel conversions go through viewMatrix and projectionMatrix, so they agree with
 * any picture drawn with those.
 */
#include "platform/render/Camera.h"

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/reflect/TypeBuilder.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <vector>

namespace gh
{

namespace
{
/// The running cameras of the active and the persistent scene, in the order a search of their objects
/// meets them (an engine service). Searched again after a camera started or stopped running, a scene took
/// another place or a camera's object moved to another scene; tags and depths are read at every call.
struct RunningCameras
{
    struct Entry
    {
        Camera* camera;
        // The scene the camera was found in; stillValid compares it with the camera's present one
        // to notice a move.
        const Scene* scene;
    };
    std::vector<Entry> cameras;
    const Scene* active = nullptr;
    const Scene* persistent = nullptr;
    bool searched = false;

    /// Forgets the list (its cameras may be about to go).
    void invalidate()
    {
        // The entries are plain pointers that keep no camera alive, so they must be dropped before
        // a camera goes; stillValid would otherwise read through a dead one.
        cameras.clear();
        searched = false;
    }

    [[nodiscard]] bool stillValid(Engine& engine) const
    {
        if (!searched || active != &engine.scenes().activeScene() || persistent != &engine.scenes().persistentScene())
            return false;
        for (const Entry& e : cameras)
            if (&e.camera->scene() != e.scene)
                return false;
        return true;
    }

    void search(Engine& engine)
    {
        cameras.clear();
        active = &engine.scenes().activeScene();
        persistent = &engine.scenes().persistentScene();
        // The active scene goes first, which lets its cameras win ties in findCamera.
        for (const Scene* scene : {active, persistent})
            for (const auto& object : scene->objects())
            {
                if (!object->activeInHierarchy())
                    continue;
                for (const auto& c : object->components())
                    if (auto* cam = dynamic_cast<Camera*>(c.get()); cam && cam->isActiveAndEnabled())
                        cameras.push_back({cam, scene});
            }
        searched = true;
    }
};

RunningCameras& runningCameras(Engine& engine)
{
    RunningCameras* cache = engine.service<RunningCameras>();
    if (!cache)
    {
        auto made = std::make_shared<RunningCameras>();
        cache = made.get();
        engine.setService(std::move(made));
    }
    return *cache;
}

// Walks the list in order and asks `better` about a candidate and the best so far, which is
// nullptr at first. Running state is tested again here, since the list may be older than the last
// change to it.
template <typename Pick> Camera* findCamera(Engine& engine, Pick&& better)
{
    RunningCameras& cache = runningCameras(engine);
    if (!cache.stillValid(engine))
        cache.search(engine);
    Camera* best = nullptr;
    for (const RunningCameras::Entry& e : cache.cameras)
        if (e.camera->isActiveAndEnabled() && better(e.camera, best))
            best = e.camera;
    return best;
}
} // namespace

void Camera::describe(TypeBuilder<Camera>& t)
{
    t.field("fieldOfView", &Camera::fieldOfView)
        .field("nearClipPlane", &Camera::nearClipPlane)
        .field("farClipPlane", &Camera::farClipPlane)
        .field("depth", &Camera::depth);
}

void Camera::onEnable()
{
    runningCameras(engine()).invalidate();
}

void Camera::onDisable()
{
    runningCameras(engine()).invalidate();
}

Camera* Camera::current(Engine& engine)
{
    // The strict comparison keeps the earlier camera on a tie: depths 0, 2, 2 choose the second.
    return findCamera(engine, [](Camera* c, Camera* best) { return !best || c->depth > best->depth; });
}

Camera* Camera::main(Engine& engine)
{
    // Refusing candidates once there is a best makes the first tagged camera win, whatever its
    // depth.
    Camera* tagged =
        findCamera(engine, [](Camera* c, Camera* best) { return !best && c->object().tag() == "MainCamera"; });
    return tagged ? tagged : current(engine);
}

glm::mat4 Camera::viewMatrix() const
{
    const Transform& t = transform();
    // Built from position and rotation alone, so that a scaled object does not stretch the view.
    const glm::mat4 world = glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    // Our world looks along +z; OpenGL's view space looks along −z.
    return glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * glm::inverse(world);
}

glm::mat4 Camera::projectionMatrix(float aspect) const
{
    // The limits keep the projection's divisions away from zero: a near plane of 0 becomes 0.001,
    // and a far plane at or before the near one moves 0.001 behind it.
    const float nearClip = std::max(1e-3f, nearClipPlane);
    const float farClip = std::max(nearClip + 1e-3f, farClipPlane);
    return glm::perspective(glm::radians(glm::clamp(fieldOfView, 1.0f, 179.0f)), std::max(1e-3f, aspect), nearClip,
                            farClip);
}

void Camera::screenPointToRay(const glm::vec2& pixel, const glm::vec2& size, glm::vec3& origin,
                              glm::vec3& direction) const
{
    // Maps pixels to -1 … 1: pixel 400 of 800 gives 0.
    const glm::vec2 ndc = (pixel / glm::max(size, glm::vec2(1.0f))) * 2.0f - 1.0f;
    const glm::mat4 inv = glm::inverse(projectionMatrix(size.x / std::max(1.0f, size.y)) * viewMatrix());
    // The pixel is unprojected at both ends of clip depth. Each point needs its own division by w
    // before the difference gives a direction.
    glm::vec4 nearPoint = inv * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 farPoint = inv * glm::vec4(ndc, 1.0f, 1.0f);
    nearPoint /= nearPoint.w;
    farPoint /= farPoint.w;
    origin = glm::vec3(nearPoint);
    direction = glm::normalize(glm::vec3(farPoint - nearPoint));
}

glm::vec3 Camera::worldToScreenPoint(const glm::vec3& world, const glm::vec2& size) const
{
    const glm::vec4 view = viewMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = projectionMatrix(size.x / std::max(1.0f, size.y)) * view;
    const float w = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
    const glm::vec2 ndc = glm::vec2(clip) / w;
    return {(ndc * 0.5f + 0.5f) * size, -view.z};
}

} // namespace gh
