#include "platform/render/TruckBody.h"

#include "platform/core/Scene.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

#include <glm/gtc/matrix_transform.hpp>

namespace gh
{

namespace
{
// Adds a box of `size` whose centre is at `at` to `mesh`.
void addBox(Mesh& mesh, const glm::vec3& size, const glm::vec3& at)
{
    mesh.append(*Mesh::box(size), glm::translate(glm::mat4(1.0f), at));
}

constexpr float kFrameHeight = 0.28f;   // frame rails, from the underside to the deck
constexpr float kBedFloor = 0.1f;       // thickness of the bed floor on the deck
constexpr float kBedWall = 0.08f;       // thickness of the bed's sides, headboard and tailgate
constexpr float kBedWallShare = 0.45f;  // bed wall height over the deck, as a share of the cab height
constexpr float kBumperToHood = 0.2f;   // from the front bumper to the hood's front
constexpr float kCabToBed = 0.05f;      // gap between the back of the cab and the headboard
constexpr float kTailgateInset = 0.05f; // from the rear bumper to the tailgate's back
} // namespace

void TruckBody::describe(TypeBuilder<TruckBody>& t)
{
    t.field("length", &TruckBody::length)
        .field("width", &TruckBody::width)
        .field("rideHeight", &TruckBody::rideHeight)
        .field("cabHeight", &TruckBody::cabHeight)
        .field("cabLength", &TruckBody::cabLength)
        .field("hoodLength", &TruckBody::hoodLength)
        .field("frontAxle", &TruckBody::frontAxle)
        .field("rearAxle", &TruckBody::rearAxle)
        .field("center", &TruckBody::center)
        .field("cabColor", &TruckBody::cabColor)
        .field("bedColor", &TruckBody::bedColor)
        .field("chassisColor", &TruckBody::chassisColor)
        .field("castShadows", &TruckBody::castShadows);
}

TruckBody::Bed TruckBody::bed() const
{
    const float halfL = length * 0.5f;
    const float deck = rideHeight + kFrameHeight;
    const float bedFront = halfL - kBumperToHood - hoodLength - cabLength - kCabToBed;
    const float bedBack = -halfL + kTailgateInset;
    Bed b;
    b.floorCenter = center + glm::vec3(0, deck + kBedFloor, (bedFront + bedBack) * 0.5f);
    b.innerSize = {width - 2.0f * kBedWall, bedFront - bedBack - 2.0f * kBedWall};
    b.wallHeight = cabHeight * kBedWallShare - kBedFloor;
    return b;
}

void TruckBody::awake()
{
    const float w = width, halfL = length * 0.5f;
    const float frameH = kFrameHeight;
    const float deck = rideHeight + frameH; // top of the frame
    const glm::vec3 c = center;
    Mesh chassis, cab, bed, glass, lamps, tail;

    // Frame rails, bumpers and the dark grille.
    addBox(chassis, {w * 0.78f, frameH, length * 0.94f}, c + glm::vec3(0, rideHeight + frameH * 0.5f, 0));
    addBox(chassis, {w * 1.02f, 0.26f, 0.22f}, c + glm::vec3(0, rideHeight + 0.2f, halfL - 0.11f));
    addBox(chassis, {w * 1.02f, 0.22f, 0.2f}, c + glm::vec3(0, rideHeight + 0.18f, -halfL + 0.1f));
    const float hoodH = cabHeight * 0.5f;
    const float hoodFront = halfL - kBumperToHood;
    addBox(chassis, {w * 0.7f, hoodH * 0.7f, 0.04f}, c + glm::vec3(0, deck + hoodH * 0.5f, hoodFront + 0.01f));
    // Side steps under the cab.
    const float cabFront = hoodFront - hoodLength;
    const float cabMid = cabFront - cabLength * 0.5f;
    addBox(chassis, {w * 1.04f, 0.06f, cabLength * 0.8f}, c + glm::vec3(0, deck - 0.05f, cabMid));

    // Hood, cab and roof.
    addBox(cab, {w * 0.94f, hoodH, hoodLength}, c + glm::vec3(0, deck + hoodH * 0.5f, hoodFront - hoodLength * 0.5f));
    addBox(cab, {w, cabHeight, cabLength}, c + glm::vec3(0, deck + cabHeight * 0.5f, cabMid));
    addBox(cab, {w * 0.96f, 0.06f, cabLength * 0.9f}, c + glm::vec3(0, deck + cabHeight + 0.03f, cabMid));
    // Fenders along the body's sides over the wheels, front and rear, reaching past the tyres.
    for (float axle : {frontAxle, rearAxle})
        for (float side : {-1.0f, 1.0f})
            addBox(chassis, {0.24f, 0.08f, 1.25f}, c + glm::vec3(side * (w * 0.5f + 0.1f), deck + 0.02f, axle));

    // Windows poke just out of the cab: windscreen and rear window, side windows.
    const float winH = cabHeight * 0.42f, winY = deck + cabHeight * 0.72f;
    addBox(glass, {w * 0.86f, winH, cabLength + 0.02f}, c + glm::vec3(0, winY, cabMid));
    addBox(glass, {w + 0.02f, winH, cabLength * 0.72f}, c + glm::vec3(0, winY, cabMid));

    // Bed: floor, sides, headboard and tailgate.
    const float bedFront = cabFront - cabLength - kCabToBed;
    const float bedBack = -halfL + kTailgateInset;
    const float bedLen = bedFront - bedBack, bedMid = (bedFront + bedBack) * 0.5f;
    const float wallH = cabHeight * kBedWallShare;
    const float t = kBedWall;
    addBox(bed, {w, kBedFloor, bedLen}, c + glm::vec3(0, deck + kBedFloor * 0.5f, bedMid));
    addBox(bed, {t, wallH, bedLen}, c + glm::vec3(w * 0.5f - t * 0.5f, deck + wallH * 0.5f, bedMid));
    addBox(bed, {t, wallH, bedLen}, c + glm::vec3(-w * 0.5f + t * 0.5f, deck + wallH * 0.5f, bedMid));
    addBox(bed, {w, wallH, t}, c + glm::vec3(0, deck + wallH * 0.5f, bedFront - t * 0.5f));
    addBox(bed, {w, wallH, t}, c + glm::vec3(0, deck + wallH * 0.5f, bedBack + t * 0.5f));

    // Head lamps on the hood's front, tail lamps on the tailgate.
    for (float side : {-1.0f, 1.0f})
    {
        addBox(lamps, {0.32f, 0.16f, 0.04f}, c + glm::vec3(side * w * 0.34f, deck + hoodH * 0.6f, hoodFront + 0.02f));
        addBox(tail, {0.22f, 0.14f, 0.04f}, c + glm::vec3(side * w * 0.4f, deck + wallH * 0.7f, bedBack - 0.02f));
    }

    struct Part
    {
        const char* name;
        Mesh* mesh;
        glm::vec4 color;
        Shading shading;
        float gloss;
    };
    const Part parts[] = {
        {"Chassis", &chassis, chassisColor, Shading::Lit, 0.1f},
        {"Cab", &cab, cabColor, Shading::Lit, 0.6f},
        {"Bed", &bed, bedColor, Shading::Lit, 0.2f},
        {"Windows", &glass, {0.10f, 0.14f, 0.18f, 1.0f}, Shading::Lit, 1.0f},
        {"HeadLamps", &lamps, {1.0f, 0.97f, 0.85f, 1.0f}, Shading::Unlit, 0.0f},
        {"TailLamps", &tail, {0.85f, 0.05f, 0.04f, 1.0f}, Shading::Unlit, 0.0f},
    };
    for (const Part& p : parts)
    {
        SceneObject& child = scene().createObject(p.name);
        child.setParent(&object(), false);
        auto& r = child.addComponent<MeshRenderer>();
        r.mesh = std::make_shared<Mesh>(p.mesh->vertices(), p.mesh->indices());
        auto material = std::make_shared<Material>();
        material->color = p.color;
        material->shading = p.shading;
        material->glossiness = p.gloss;
        material->setAssetName(std::string("truck ") + p.name);
        r.setSharedMaterial(std::move(material));
        r.castShadows = castShadows;
        m_parts.emplace_back(&child);
    }
}

void TruckBody::onDestroy()
{
    for (auto& part : m_parts)
        if (SceneObject* o = part.get())
            o->destroy();
    m_parts.clear();
}

} // namespace gh
