/*
 * Turns the engine's scenes into a flat RenderFrame and hands it to the GL renderer, when there is
 * one. Each frame, render() has gather() collect quality, sun, camera and overlay, then the draws
 * of the active and the persistent scene, and empties the overlay once the frame is drawn. For a
 * scene that is not live yet, gatherIncoming() collects meshes and textures without a camera, so
 * that prepareIncoming() can get them ready ahead. Gathering needs no GL; a null GL pointer is
 * what makes the null renderer.
 */
#include "platform/render/Renderer.h"

#include "platform/core/Engine.h"
#include "platform/core/Preparable.h"
#include "platform/core/Scene.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/Draw2D.h"
#include "platform/render/DrawnTextures.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/PreparedDraws.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/TrailRenderer.h"
#include "platform/render/internal/GlRenderer.h"

#include <algorithm>

namespace gh
{

namespace
{
// Ribbon of a trail: a quad per pair of points, `width` wide across the ground normal, just above it.
void addTrail(const TrailRenderer& trail, std::vector<EffectVertex>& out)
{
    const auto& points = trail.points();
    if (points.size() < 2)
        return;
    const float half = trail.width * 0.5f;
    // Half-width vector at point i, taken across the line between its neighbours; the ends use
    // themselves for the missing neighbour. With three points, side(0) looks at 0 and 1, side(1)
    // at 0 and 2, side(2) at 1 and 2. Two quads that meet at a point get the same vector there, so
    // the ribbon has no cracks at bends.
    auto side = [&](size_t i)
    {
        const size_t a = i == 0 ? 0 : i - 1;
        const size_t b = std::min(points.size() - 1, i + 1);
        const glm::vec3 along = points[b].position - points[a].position;
        const glm::vec3 across = glm::cross(points[i].normal, along);
        const float len = glm::length(across);
        // When the neighbours coincide or the trail runs along the normal, the cross product
        // vanishes; the world x axis stands in so that nothing is divided by zero.
        return len > 1e-6f ? across / len * half : glm::vec3(half, 0, 0);
    };
    for (size_t i = 0; i + 1 < points.size(); ++i)
    {
        // Points too far apart mean the trail was broken off (the wheel left the ground); skip the gap.
        if (glm::distance(points[i].position, points[i + 1].position) > std::max(2.0f, trail.minSpacing * 20.0f))
            continue;
        // Raised 0.02 along the normal, so that the ribbon does not flicker against the ground it
        // lies on.
        const glm::vec3 lift0 = points[i].normal * 0.02f, lift1 = points[i + 1].normal * 0.02f;
        const glm::vec3 s0 = side(i), s1 = side(i + 1);
        const glm::vec3 l0 = points[i].position + lift0 - s0, r0 = points[i].position + lift0 + s0;
        const glm::vec3 l1 = points[i + 1].position + lift1 - s1, r1 = points[i + 1].position + lift1 + s1;
        const glm::vec4 c = trail.color;
        // Two triangles sharing the diagonal l0–r1. The texture runs 0 … 1 across the ribbon and
        // once along each quad, however long the quad is.
        out.insert(
            out.end(),
            {{l0, {0, 0}, c}, {l1, {0, 1}, c}, {r1, {1, 1}, c}, {l0, {0, 0}, c}, {r1, {1, 1}, c}, {r0, {1, 0}, c}});
    }
}

// The quality preset and shadow setting of the frame, from the engine's QualitySettings.
void applyQuality(Engine& engine, RenderFrame& frame)
{
    // Without the service the frame keeps the defaults of RenderFrame: a default preset and no
    // shadows.
    if (const QualitySettings* quality = engine.service<QualitySettings>())
    {
        frame.preset = quality->preset();
        frame.shadows = quality->shadows();
    }
}
} // namespace

Renderer::Renderer(bool gpu)
{
    if (gpu)
        m_gl = std::make_unique<GlRenderer>();
}

Renderer::~Renderer() = default;

bool Renderer::initialize(std::string& error)
{
    // The null renderer has nothing to build and succeeds at once.
    return !m_gl || m_gl->initialize(error);
}

void Renderer::install(Engine& engine)
{
    // Services that are already there are kept, so a game may set its own before installing the
    // renderer.
    if (!engine.service<Draw2D>())
        engine.setService(std::make_shared<Draw2D>());
    engine.service<Draw2D>()->setSeen(drawsWithGpu());
    if (!engine.service<QualitySettings>())
        engine.setService(std::make_shared<QualitySettings>());
    engine.addSystem(*this);
}

int Renderer::lastDrawCount() const
{
    return m_gl ? m_gl->lastDrawCount() : 0;
}

long Renderer::lastTriangleCount() const
{
    return m_gl ? m_gl->lastTriangleCount() : 0;
}

void Renderer::render(Engine& engine)
{
    Draw2D* overlay = engine.service<Draw2D>();
    if (m_gl)
    {
        // The frame holds a pointer to the overlay's list and raw pointers to materials, so it is
        // drawn at once and not kept.
        RenderFrame frame;
        gather(engine, frame);
        m_gl->draw(frame);
    }
    // Done after drawing, since the frame points into this list, and also without GL, where the
    // quads would otherwise pile up from frame to frame.
    if (overlay)
        overlay->clear();
}

bool Renderer::prepareIncoming(Engine& engine, Scene& scene)
{
    // Nothing to upload without GL, so the scene counts as ready at once.
    if (!m_gl)
        return true;
    RenderFrame incoming;
    incoming.outputSize = m_outputSize;
    gatherIncoming(engine, scene, incoming);
    return m_gl->prepare(incoming);
}

void Renderer::gatherIncoming(Engine& engine, Scene& scene, RenderFrame& incoming)
{
    // What the dormant scene will draw once it goes live and has run its starts: the renderers of the objects
    // active then, the meshes their components make on waking and the textures of their UI.
    applyQuality(engine, incoming);
    if (const RenderSettings* settings = scene.findExtension<RenderSettings>())
        incoming.settings = *settings;
    const Preparable::StartSwitches switches = Preparable::startSwitchesOf(scene);
    bool lightSeen = false;
    for (const auto& object : scene.objects())
    {
        if (!Preparable::activeOnceStarted(*object, switches))
            continue;
        for (const auto& component : object->components())
        {
            // Only the first light counts, as in gather(), which asks the scene for a single
            // Light.
            if (auto* light = dynamic_cast<Light*>(component.get()); light && !lightSeen)
            {
                incoming.sunShadows = light->shadows;
                lightSeen = true;
            }
            // These are separate tests and not an else-if chain, because one component may offer
            // prepared draws and textures and be a MeshRenderer as well.
            if (const auto* prepared = dynamic_cast<const PreparedDraws*>(component.get()))
                prepared->addPreparedDraws(incoming.meshes);
            if (const auto* drawn = dynamic_cast<const DrawnTextures*>(component.get()))
                drawn->addDrawnTextures(incoming.textures);
            auto* r = dynamic_cast<MeshRenderer*>(component.get());
            if (!r || !r->mesh || r->mesh->indices().empty() || !r->drawnMaterial())
                continue;
            // The matrix and the distance keep their defaults: this frame serves to prepare
            // resources and has no camera to measure from.
            MeshDraw d;
            d.mesh = r->mesh;
            d.material = r->drawnMaterial();
            d.receiveShadows = r->receiveShadows;
            incoming.meshes.push_back(std::move(d));
        }
    }
}

void Renderer::gather(Engine& engine, RenderFrame& frame) const
{
    frame.outputSize = m_outputSize;
    frame.time = static_cast<float>(engine.time().unscaledTime());
    applyQuality(engine, frame);
    if (const Draw2D* overlay = engine.service<Draw2D>())
        frame.overlay = &overlay->quads();
    Scene& active = engine.activeScene();
    if (const RenderSettings* settings = active.findExtension<RenderSettings>())
        frame.settings = *settings;
    // The setting is the direction the light travels, so it is negated to point at the sun; it
    // need not be unit length, hence the normalizing.
    frame.toSun = -glm::normalize(frame.settings.sunDirection);
    frame.sunColor = frame.settings.sunColor * frame.settings.sunIntensity;
    // A Light in the active scene replaces the sun direction and colour of the settings; sky,
    // ambient light and fog still come from the settings.
    if (Light* light = active.findComponent<Light>())
    {
        frame.toSun = -light->transform().forward();
        frame.sunColor = light->color * light->intensity;
        frame.sunShadows = light->shadows;
    }
    const Camera* camera = Camera::current(engine);
    // Overlay, settings and sun are filled in by now; without a camera the frame simply has no
    // meshes, trails or particles.
    if (!camera)
        return;
    frame.hasCamera = true;
    // Both sides are held to at least 1, so a window of zero height does not divide by zero.
    const float aspect =
        static_cast<float>(std::max(1, m_outputSize.x)) / static_cast<float>(std::max(1, m_outputSize.y));
    frame.view = camera->viewMatrix();
    frame.projection = camera->projectionMatrix(aspect);
    frame.cameraPosition = camera->transform().position();
    frame.cameraForward = camera->transform().forward();
    // Shadows need not reach past the far plane: with a preset of 80 m and a far plane at 50 m, 50
    // is used. Only the frame's copy of the preset changes.
    frame.preset.shadowDistance = std::min(frame.preset.shadowDistance, camera->farClipPlane);
    const glm::vec3 right = camera->transform().right(), up = camera->transform().up();
    // Both scenes are added before the sort below, so that their particles are ordered together.
    gatherScene(active, frame, right, up);
    gatherScene(engine.scenes().persistentScene(), frame, right, up);
    std::vector<EffectVertex>& particles = frame.particles;
    // Sort particle quads back to front (six corners each).
    const size_t quads = particles.size() / 6;
    std::vector<std::pair<float, size_t>> order(quads);
    // Sorts pairs of distance and quad number instead of the corners themselves, which keeps the
    // six corners of a quad together. The distance is that of the quad's first corner.
    for (size_t q = 0; q < quads; ++q)
        order[q] = {glm::distance(frame.cameraPosition, particles[q * 6].position), q};
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<EffectVertex> sorted;
    sorted.reserve(particles.size());
    for (const auto& [distance, q] : order)
        sorted.insert(sorted.end(), particles.begin() + static_cast<long>(q * 6),
                      particles.begin() + static_cast<long>(q * 6 + 6));
    particles.swap(sorted);
}

void Renderer::gatherScene(Scene& scene, RenderFrame& frame, const glm::vec3& right, const glm::vec3& up) const
{
    for (const auto& object : scene.objects())
    {
        if (!object->activeInHierarchy() || object->destroyRequested())
            continue;
        for (const auto& component : object->components())
        {
            if (!component->isActiveAndEnabled() || component->destroyRequested())
                continue;
            if (auto* r = dynamic_cast<MeshRenderer*>(component.get()))
            {
                const Material* material = r->drawnMaterial();
                if (!r->mesh || r->mesh->indices().empty() || !material)
                    continue;
                MeshDraw d;
                d.mesh = r->mesh;
                d.material = material;
                d.model = object->transform().localToWorldMatrix();
                d.castShadows = r->castShadows;
                d.receiveShadows = r->receiveShadows;
                // From the middle of what it draws: a merged batch's origin may lie far from its pieces.
                const glm::vec3 middle = (r->mesh->boundsMin() + r->mesh->boundsMax()) * 0.5f;
                // Needs the camera position, which gather() sets before it calls this method.
                d.distance = glm::distance(frame.cameraPosition, glm::vec3(d.model * glm::vec4(middle, 1.0f)));
                frame.meshes.push_back(std::move(d));
            }
            else if (auto* emitter = dynamic_cast<ParticleEmitter*>(component.get()))
            {
                for (const ParticleEmitter::Particle& p : emitter->particles())
                {
                    // A lifetime of zero counts as fully aged: the alpha below becomes 0 and
                    // nothing is divided by zero.
                    const float life =
                        emitter->lifetime > 0.0f ? std::clamp(p.age / emitter->lifetime, 0.0f, 1.0f) : 1.0f;
                    glm::vec4 c = emitter->color;
                    // Quick fade in, slow fade out. The factor is 0.2 at birth, reaches 0.9 at a
                    // tenth of the life (0.9 × 1), is 0.5 at half and 0 at the end.
                    c.a *= (1.0f - life) * std::min(1.0f, life * 8.0f + 0.2f);
                    const glm::vec3 r = right * (p.size * 0.5f), u = up * (p.size * 0.5f);
                    // Exactly six corners per particle: the sort in gather() steps through the
                    // list in sixes.
                    frame.particles.insert(frame.particles.end(), {{p.position - r - u, {0, 0}, c},
                                                                   {p.position - r + u, {0, 1}, c},
                                                                   {p.position + r + u, {1, 1}, c},
                                                                   {p.position - r - u, {0, 0}, c},
                                                                   {p.position + r + u, {1, 1}, c},
                                                                   {p.position + r - u, {1, 0}, c}});
                }
            }
            else if (auto* trail = dynamic_cast<TrailRenderer*>(component.get()))
                addTrail(*trail, frame.trails);
            else if (auto* blob = dynamic_cast<BlobShadow*>(component.get()))
                blob->appendBlobs(frame.blobs);
        }
    }
}

} // namespace gh
