/*
 * Picks a button by comparing centres in window pixels and keeps it as a weak focus that is tested
 * again at every use. A candidate has to pass focusable(), which asks the UI's own hit test, so
 * keyboard focus follows the same covering and group rules as a pointer. move() chooses the focus,
 * activate() taps it and draw() frames it. A focus that no longer passes is not cleared by
 * activate() or draw(); move() then starts afresh from the top left.
 */
#include "platform/ui/UiNavigator.h"

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/render/Draw2D.h"
#include "platform/ui/Button.h"
#include "platform/ui/FingerActions.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

#include <cmath>
#include <limits>
#include <vector>

namespace gh
{

namespace
{
constexpr glm::vec4 kFrameColour{1.0f, 0.8f, 0.2f, 1.0f};
constexpr float kFramePixels = 4.0f;

glm::vec2 centreOf(const RectTransform& rect)
{
    // Canvases may differ in scale, so centres are comparable only once converted to window
    // pixels.
    return rect.rectCenter() * rect.canvasScale();
}
} // namespace

bool UiNavigator::focusable(UiSystem& ui, SceneObject& object) const
{
    const auto* button = object.getComponent<Button>();
    const auto* rect = object.getComponent<RectTransform>();
    if (!button || !rect || !button->isActiveAndEnabled() || !button->interactable)
        return false;
    // The receiver is compared, not the object hit, so a label lying on its own button does not
    // disqualify it.
    return ui.hitTest(centreOf(*rect)).receiver == &object;
}

bool UiNavigator::move(UiSystem& ui, glm::vec2 direction)
{
    // focusable() reads a button's centre before its hit test lays anything out, so the rectangles
    // must be current by now.
    ui.layout();
    std::vector<SceneObject*> buttons;
    for (Scene* scene : {&m_engine.scenes().activeScene(), &m_engine.scenes().persistentScene()})
        for (const auto& object : scene->objects())
            if (focusable(ui, *object))
                buttons.push_back(object.get());
    if (buttons.empty())
        return false;
    SceneObject* from = m_focus.get();
    SceneObject* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    if (!from || !focusable(ui, *from))
    {
        // No focus to move from: the top-left button, where a reader starts.
        for (SceneObject* b : buttons)
        {
            const glm::vec2 c = centreOf(*b->getComponent<RectTransform>());
            // The lowest score wins and y points up, so height counts double: a button at (100,
            // 500) scores -900 and beats one at (0, 400) with -800.
            const float score = c.x - 2.0f * c.y;
            if (score < bestScore)
                bestScore = score, best = b;
        }
    }
    else
    {
        // The nearest button within 60° of the direction, sideways distance counting double.
        const glm::vec2 here = centreOf(*from->getComponent<RectTransform>());
        // The direction must not be zero, as it is divided by its length.
        const glm::vec2 d = glm::normalize(direction);
        for (SceneObject* b : buttons)
        {
            const glm::vec2 offset = centreOf(*b->getComponent<RectTransform>()) - here;
            // Moving right, an offset of (100, 50) has along 100 and across 50, inside the limit
            // of about 173, and scores 200. A button straight ahead at 180 scores 180 and wins.
            const float along = glm::dot(offset, d);
            const float across = std::abs(offset.x * d.y - offset.y * d.x);
            if (b == from || along <= 0.0f || across > along * std::tan(glm::radians(60.0f)))
                continue;
            const float score = along + 2.0f * across;
            if (score < bestScore)
                bestScore = score, best = b;
        }
    }
    // With nothing inside the cone the present focus stays where it is.
    if (!best)
        return false;
    m_focus = Handle<SceneObject>(best);
    return true;
}

bool UiNavigator::activate(UiSystem& ui)
{
    SceneObject* focused = m_focus.get();
    if (!focused || !focusable(ui, *focused))
        return false;
    return tap(*focused);
}

void UiNavigator::draw(UiSystem& ui, Draw2D& overlay) const
{
    SceneObject* focused = m_focus.get();
    if (!focused || !focusable(ui, *focused))
        return;
    const auto& rect = *focused->getComponent<RectTransform>();
    // The frame lies outside the button, and its thickness is in window pixels, so it does not
    // change with the canvas scale.
    const glm::vec2 lo = rect.rectMin() * rect.canvasScale() - kFramePixels;
    const glm::vec2 hi = rect.rectMax() * rect.canvasScale() + kFramePixels;
    const float t = kFramePixels;
    const auto bar = [&](glm::vec2 min, glm::vec2 max)
    {
        Quad2D quad;
        quad.min = min;
        quad.max = max;
        quad.color = kFrameColour;
        overlay.add(std::move(quad));
    };
    bar(lo, {hi.x, lo.y + t});
    bar({lo.x, hi.y - t}, hi);
    // The side bars stop short of the top and bottom ones, so the corners are not drawn twice.
    bar({lo.x, lo.y + t}, {lo.x + t, hi.y - t});
    bar({hi.x - t, lo.y + t}, {hi.x, hi.y - t});
}

} // namespace gh
