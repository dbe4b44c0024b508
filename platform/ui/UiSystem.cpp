#include "platform/ui/UiSystem.h"

#include "platform/core/Engine.h"
#include "platform/core/Events.h"
#include "platform/core/Scene.h"
#include "platform/reflect/AssetRegistry.h"
#include "platform/render/Draw2D.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/FontAtlas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiDrawContext.h"

#include <algorithm>
#include <filesystem>

#ifndef GEARHAUL_UI_FONT
#define GEARHAUL_UI_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
#endif

namespace gh
{

namespace
{
const char* const kAssetFont = "fonts/DejaVuSans.ttf";
const char* const kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

template <typename Fn> void deliver(SceneObject& object, Fn&& fn)
{
    object.forEachRunning(fn);
}

bool isAncestorOrSelf(const SceneObject* ancestor, const SceneObject* object)
{
    for (; object; object = object->parent())
        if (object == ancestor)
            return true;
    return false;
}
} // namespace

UiSystem::UiSystem(Engine& engine) : m_engine(engine)
{
}

UiSystem::~UiSystem() = default;

void UiSystem::setScreenSize(glm::vec2 pixels)
{
    m_screen = glm::max(pixels, glm::vec2(1.0f));
}

void UiSystem::setFontPath(std::string path)
{
    m_fontPath = std::move(path);
    m_fontTried = false;
    m_font.reset();
}

FontAtlas* UiSystem::font()
{
    if (m_fontTried)
        return m_font.get();
    m_fontTried = true;
    std::vector<std::string> candidates;
    if (!m_fontPath.empty())
        candidates.push_back(m_fontPath);
    if (const auto* assets = m_engine.service<AssetRegistry>())
        candidates.push_back(assets->path(kAssetFont));
    candidates.push_back(GEARHAUL_UI_FONT);
    candidates.push_back(kSystemFont);
    auto atlas = std::make_unique<FontAtlas>();
    std::string error;
    for (const auto& path : candidates)
    {
        std::error_code ec;
        if (!std::filesystem::exists(path, ec))
            continue;
        if (atlas->open(path, error))
        {
            m_font = std::move(atlas);
            return m_font.get();
        }
    }
    m_engine.log().warning("UI: no font could be opened (" + (error.empty() ? candidates.front() : error) +
                           "); labels draw nothing");
    return nullptr;
}

void UiSystem::addCanvas(Canvas& canvas)
{
    removeCanvas(canvas);
    m_canvases.push_back(Handle<Canvas>(&canvas));
    m_layoutValid = false;
}

void UiSystem::removeCanvas(Canvas& canvas)
{
    std::erase_if(m_canvases, [&](const Handle<Canvas>& h) { return !h || h.get() == &canvas; });
    m_layoutValid = false;
}

float UiSystem::defaultScale() const
{
    return Canvas::scaleFor(m_screen, Canvas::kReferenceSize, Canvas::kDefaultMatch);
}

glm::vec2 UiSystem::screenToCanvas(glm::vec2 screenPixel) const
{
    return screenPixel / defaultScale();
}

void UiSystem::layout()
{
    m_nodes.clear();
    m_widgets.clear();
    std::erase_if(m_canvases, [](const Handle<Canvas>& h) { return !h; });
    std::vector<Canvas*> order;
    order.reserve(m_canvases.size());
    for (const auto& h : m_canvases)
        if (h->isActiveAndEnabled())
            order.push_back(h.get());
    std::stable_sort(order.begin(), order.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    for (Canvas* canvas : order)
    {
        const float scale = canvas->scaleFor(m_screen);
        layoutObject(canvas->object(), glm::vec2(0.0f), m_screen / scale, glm::vec4(1.0f), true, true, -1, scale, true);
    }
    m_layoutValid = true;
}

void UiSystem::ensureLayout()
{
    // Always fresh: code may have moved or shown widgets since the last frame's layout.
    layout();
}

void UiSystem::layoutObject(SceneObject& object, glm::vec2 parentMin, glm::vec2 parentMax, glm::vec4 tint, bool blocks,
                            bool interactable, int parent, float scale, bool root)
{
    if (!object.activeInHierarchy() || object.destroyRequested())
        return;
    RectTransform* rect = nullptr;
    CanvasGroup* group = nullptr;
    glm::vec4 stateTint(1.0f);
    const auto firstWidget = static_cast<std::uint32_t>(m_widgets.size());
    bool raycast = false;
    bool handler = false;
    for (const auto& c : object.components())
    {
        Component* component = c.get();
        if (component->destroyRequested())
            continue;
        auto* ui = dynamic_cast<UiComponent*>(component);
        if (!ui)
        {
            // The game's own components take the pointer events of their object.
            handler = handler || component->isActiveAndEnabled();
            continue;
        }
        const UiRole role = ui->uiRole();
        if (role == UiRole::Rect)
        {
            rect = static_cast<RectTransform*>(ui);
            continue;
        }
        if (!component->isActiveAndEnabled())
            continue;
        if (role == UiRole::Group)
            group = static_cast<CanvasGroup*>(ui);
        else if (role == UiRole::Widget)
        {
            auto* w = static_cast<Widget*>(ui);
            m_widgets.push_back(w);
            raycast = raycast || w->isRaycastTarget();
            handler = handler || w->handlesPointer();
            stateTint *= w->stateTint();
        }
    }

    glm::vec2 min = parentMin, max = parentMax;
    if (rect)
    {
        if (root)
            rect->place(parentMin, parentMax);
        else
            rect->layout(parentMin, parentMax);
        rect->setCanvasScale(scale);
        min = rect->rectMin();
        max = rect->rectMax();
    }
    if (group)
    {
        tint.a *= group->effectiveAlpha();
        blocks = blocks && group->blocksRaycasts && group->effectiveAlpha() > 0.0f;
        interactable = interactable && group->interactable;
    }
    tint *= stateTint;
    const int index = static_cast<int>(m_nodes.size());
    m_nodes.push_back(Node{&object, min, max, scale, tint, firstWidget,
                           static_cast<std::uint32_t>(m_widgets.size()) - firstWidget, parent, raycast && blocks,
                           handler && interactable});
    for (std::uint32_t i = firstWidget; i < m_widgets.size(); ++i)
        m_widgets[i]->beforeLayout();
    // The children vector is stable here: layout does not change the hierarchy.
    for (SceneObject* child : object.children())
        layoutObject(*child, min, max, tint, blocks, interactable, index, scale, false);
}

void UiSystem::fill(Draw2D& overlay)
{
    overlay.clear();
    UiDrawContext context(overlay, font());
    for (const Node& node : m_nodes)
    {
        if (node.widgetCount == 0 || node.tint.a <= 0.0f)
            continue;
        context.rectMin = node.min;
        context.rectMax = node.max;
        context.scale = node.scale;
        context.tint = node.tint;
        for (std::uint32_t i = 0; i < node.widgetCount; ++i)
            m_widgets[node.firstWidget + i]->draw(context);
    }
}

UiSystem::Hit UiSystem::hitTest(glm::vec2 screenPixel)
{
    ensureLayout();
    for (auto it = m_nodes.rbegin(); it != m_nodes.rend(); ++it)
    {
        const Node& node = *it;
        if (!node.raycastTarget)
            continue;
        const glm::vec2 p = screenPixel / node.scale;
        if (p.x < node.min.x || p.x > node.max.x || p.y < node.min.y || p.y > node.max.y)
            continue;
        Hit hit{node.object, nullptr, node.scale};
        for (int i = static_cast<int>(&node - m_nodes.data()); i >= 0; i = m_nodes[i].parent)
            if (m_nodes[i].handler)
            {
                hit.receiver = m_nodes[i].object;
                break;
            }
        return hit;
    }
    return Hit{};
}

PointerEvent UiSystem::eventFor(int pointerId, const Pointer& pointer, glm::vec2 screenPixel) const
{
    PointerEvent event;
    event.pointerId = pointerId;
    event.position = screenPixel / pointer.scale;
    event.delta = (screenPixel - pointer.pixel) / pointer.scale;
    return event;
}

void UiSystem::pointerDown(int pointerId, glm::vec2 screenPixel)
{
    if (m_pointers.contains(pointerId))
        pointerUp(pointerId, screenPixel);
    Pointer pointer;
    pointer.pixel = screenPixel;
    pointer.scale = defaultScale();
    const Hit hit = hitTest(screenPixel);
    if (hit.hit)
    {
        pointer.scale = hit.scale;
        pointer.hit = Handle<SceneObject>(hit.hit);
        pointer.receiver = Handle<SceneObject>(hit.receiver);
    }
    else if (m_picker)
    {
        if (SceneObject* picked = m_picker(screenPixel))
        {
            pointer.receiver = Handle<SceneObject>(picked);
            pointer.onScene = true;
        }
    }
    m_pointers[pointerId] = pointer;
    if (SceneObject* receiver = pointer.receiver.get())
    {
        const PointerEvent event = eventFor(pointerId, pointer, screenPixel);
        deliver(*receiver, [&](Component& c) { c.onPointerDown(event); });
    }
}

void UiSystem::pointerMove(int pointerId, glm::vec2 screenPixel)
{
    auto it = m_pointers.find(pointerId);
    if (it == m_pointers.end() || screenPixel == it->second.pixel)
        return;
    const PointerEvent event = eventFor(pointerId, it->second, screenPixel);
    it->second.pixel = screenPixel;
    if (SceneObject* receiver = it->second.receiver.get())
        deliver(*receiver, [&](Component& c) { c.onDrag(event); });
}

void UiSystem::pointerUp(int pointerId, glm::vec2 screenPixel)
{
    auto it = m_pointers.find(pointerId);
    if (it == m_pointers.end())
        return;
    const Pointer pointer = it->second;
    m_pointers.erase(it);
    SceneObject* receiver = pointer.receiver.get();
    if (!receiver)
        return;
    const PointerEvent event = eventFor(pointerId, pointer, screenPixel);
    deliver(*receiver, [&](Component& c) { c.onPointerUp(event); });
    if (pointer.onScene || !pointer.receiver)
        return;
    // A click: released over the object that took the press.
    if (hitTest(screenPixel).receiver == receiver)
        deliver(*receiver,
                [&](Component& c)
                {
                    if (auto* widget = dynamic_cast<Widget*>(&c))
                        widget->onPointerClick(event);
                });
}

void UiSystem::releaseAllPointers()
{
    std::vector<std::pair<int, glm::vec2>> held;
    for (const auto& [id, pointer] : m_pointers)
        held.emplace_back(id, pointer.pixel);
    for (const auto& [id, pixel] : held)
        pointerUp(id, pixel);
}

bool UiSystem::pointerHeld(int pointerId) const
{
    return m_pointers.contains(pointerId);
}

SceneObject* UiSystem::pointerTarget(int pointerId) const
{
    auto it = m_pointers.find(pointerId);
    return it == m_pointers.end() ? nullptr : it->second.receiver.get();
}

const UiSystem::Node* UiSystem::nodeOf(const SceneObject& object) const
{
    for (const Node& node : m_nodes)
        if (node.object == &object)
            return &node;
    return nullptr;
}

int UiSystem::pressObject(SceneObject& object)
{
    if (!object.activeInHierarchy() || object.destroyRequested())
        return -1;
    const int id = m_nextScriptPointer++;
    ensureLayout();
    const Node* node = nodeOf(object);
    if (!node && object.getComponent<RectTransform>())
        return -1; // a widget on no enabled canvas: nothing to press
    if (!node)
    {
        // Not on a canvas: a finger on the object itself, as the picker would have found it.
        Pointer pointer;
        pointer.receiver = Handle<SceneObject>(&object);
        pointer.onScene = true;
        pointer.scriptObject = Handle<SceneObject>(&object);
        pointer.scale = defaultScale();
        m_pointers[id] = pointer;
        const PointerEvent event = eventFor(id, pointer, pointer.pixel);
        deliver(object, [&](Component& c) { c.onPointerDown(event); });
        return id;
    }
    const glm::vec2 pixel = (node->min + node->max) * 0.5f * node->scale;
    pointerDown(id, pixel);
    Pointer& pointer = m_pointers[id];
    pointer.scriptObject = Handle<SceneObject>(&object);
    const SceneObject* hit = pointer.hit.get();
    const SceneObject* receiver = pointer.receiver.get();
    if (!isAncestorOrSelf(&object, hit) && !isAncestorOrSelf(receiver, &object))
        m_engine.log().warning("press on '" + object.name() + "': the pointer landed on '" +
                               (hit ? hit->name() : std::string("nothing")) + "' instead");
    return id;
}

bool UiSystem::releaseObject(SceneObject& object)
{
    for (const auto& [id, pointer] : m_pointers)
        if (pointer.scriptObject.get() == &object)
        {
            const int pointerId = id;
            const glm::vec2 pixel = pointer.pixel;
            pointerUp(pointerId, pixel);
            return true;
        }
    return false;
}

void UiSystem::render(Engine& engine)
{
    layout();
    if (auto* overlay = engine.service<Draw2D>())
        fill(*overlay);
}

void UiSystem::endFrame(Engine&)
{
    m_layoutValid = false;
}

void UiSystem::sceneUnloading(Engine&, Scene& scene)
{
    // Presses on the leaving scene end without events: their objects are going.
    std::erase_if(m_pointers,
                  [&](const auto& entry)
                  {
                      const SceneObject* receiver = entry.second.receiver.get();
                      return receiver && &receiver->scene() == &scene;
                  });
    m_layoutValid = false;
}

} // namespace gh
