/*
 * Finds the truck and then the nearest remaining place each frame, and with both found moves the
 * arrow over the truck, turns it and rolls its mesh. The roll relies on the direction the turn has
 * just set, so that order must stay. The truck and the DirectionalArrow are remembered in handles
 * and searched for again only when the remembered one no longer serves.
 */
#include "gameplay/PointerArrow.h"

#include "driving/CarController.h"
#include "driving/DirectionalArrow.h"
#include "gameplay/FuelTimer.h"
#include "gameplay/PlayerTag.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/render/Camera.h"

void PointerArrow::describe(gh::TypeBuilder<PointerArrow>& t)
{
    t.field("gasStations", &PointerArrow::gasStations)
        .field("places", &PointerArrow::places)
        .field("fuelGauge", &PointerArrow::fuelGauge)
        .field("mesh", &PointerArrow::mesh)
        .field("height", &PointerArrow::height);
}

void PointerArrow::lateUpdate()
{
    gh::SceneObject* truck = player();
    gh::SceneObject* goal = truck ? nearestPlace(truck->transform().position()) : nullptr;
    // Hides the child mesh instead of this object, so this component keeps running and can show
    // the arrow again.
    setActive(mesh, goal != nullptr);
    if (!goal)
        return;
    transform().setPosition(truck->transform().position() + glm::vec3(0.0f, height, 0.0f));
    if (DirectionalArrow* arrow = pointer())
    {
        arrow->target = gh::Handle<gh::SceneObject>(goal);
        // Called directly so that the turn is done before faceTheCamera() reads the forward
        // direction.
        arrow->update();
    }
    faceTheCamera();
}

void PointerArrow::faceTheCamera()
{
    // The arrow is flat: rolled about its length so that its face turns to the camera, it reads as an
    // arrow from any view, also when it points across the screen.
    gh::SceneObject* look = mesh.get();
    const gh::Camera* camera = gh::Camera::main(engine());
    if (!look || !camera)
        return;
    const glm::vec3 at = look->transform().position();
    // The direction to the camera serves as the up vector: forward stays along the arrow, and only
    // the roll follows the camera.
    look->transform().lookAt(at + transform().forward(), camera->transform().position() - at);
}

DirectionalArrow* PointerArrow::pointer()
{
    DirectionalArrow* arrow = m_pointer.get();
    if (!arrow || arrow->destroyRequested())
    {
        arrow = object().getComponent<DirectionalArrow>();
        m_pointer = gh::Handle<DirectionalArrow>(arrow);
    }
    return arrow;
}

gh::SceneObject* PointerArrow::player()
{
    // A hidden truck counts as gone, so the arrow moves on to whichever truck is active.
    if (gh::SceneObject* followed = m_player.get(); followed && followed->activeInHierarchy())
        return followed;
    CarController* car = findOnPlayer<CarController>(scene());
    m_player = car ? gh::Handle<gh::SceneObject>(&car->object()) : gh::Handle<gh::SceneObject>();
    return car ? &car->object() : nullptr;
}

gh::SceneObject* PointerArrow::nearestPlace(const glm::vec3& from) const
{
    gh::SceneObject* best = nullptr;
    float bestDistance = 0.0f;
    auto consider = [&](const gh::Handle<gh::SceneObject>& place)
    {
        gh::SceneObject* o = place.get();
        if (!o || o->destroyRequested())
            return;
        const glm::vec3 d = o->transform().position() - from;
        // Height is ignored, and squared distances are enough for comparing: an offset of (3, 10,
        // 4) gives 25.
        const float distance = d.x * d.x + d.z * d.z;
        if (!best || distance < bestDistance)
        {
            best = o;
            bestDistance = distance;
        }
    };
    const FuelTimer* gauge = fuelGauge.get();
    // Without a gauge the stations stay candidates. They are considered first, so a station wins
    // an exact tie with a place.
    if (!gauge || !gauge->tankFull())
        for (const auto& station : gasStations)
            consider(station);
    for (const auto& place : places)
        consider(place);
    return best;
}
