/*
 * Computes the texture offset from the total game time instead of accumulating it, so uneven
 * frames add no drift.
 */
#include "driving/Scroll.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

void Scroll::describe(gh::TypeBuilder<Scroll>& t)
{
    t.field("speed", &Scroll::speed);
}

void Scroll::update()
{
    // At the default speed, 10 s of game time gives an offset of 0.5.
    if (auto* renderer = object().getComponent<gh::MeshRenderer>())
        renderer->material().mainTextureOffset = glm::vec2(0.0f, speed * static_cast<float>(engine().time().time()));
}
