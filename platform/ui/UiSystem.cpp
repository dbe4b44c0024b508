/*
 * Routes pointer presses to scene objects and draws the interface from a shared layout. A press is
 * hit-tested once, against freshly placed nodes; its receiver and scale are then kept under the
 * pointer's id, so later moves and the release go to the same object wherever the pointer is.
 * Interface hits come before the scene picker. Script presses on canvas objects run through the
 * same pointerDown() and pointerUp() as real ones. Handlers may change pointers or hierarchy, so
 * state is copied or updated before events go out.
 */
#include "platform/ui/UiSystem.h"

#include "platform/core/Engine.h"
#include "platform/core/Events.h"
#include "platform/core/Scene.h"
#include "platform/reflect/AssetRegistry.h"
#include "platform/render/Draw2D.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FontAtlas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widget.h"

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

// An object counts as its own ancestor; a null on either side gives false.
bool isAncestorOrSelf(const SceneObject* ancestor, const SceneObject* object)
{
    for (; object; object = object->parent())
        if (object == ancestor)
            return true;
    return false;
}
} // namespace

UiSystem::UiSystem(Engine& engine) : m_engine(engine), m_navigator(engine)
{
}

UiSystem::~UiSystem() = default;

void UiSystem::setScreenSize(glm::vec2 pixels)
{
    // At least one pixel each way keeps a minimised window from giving a zero-sized screen to the
    // scale calculations.
    m_screen = glm::max(pixels, glm::vec2(1.0f));
}

void UiSystem::setFontPath(std::string path)
{
    m_fontPath = std::move(path);
    // Clearing the flag makes the next font() call search again, even after an earlier failure.
    m_fontTried = false;
    m_font.reset();
}

FontAtlas* UiSystem::font()
{
    if (m_fontTried)
        return m_font.get();
    // Set before the search so that a failure is remembered; otherwise every frame would probe the
    // files and log the warning again.
    m_fontTried = true;
    std::vector<std::string> candidates;
    // Candidates are tried in order: the path set by the caller, the asset font, the build's
    // setting, then the system font.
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
    // The error is still empty when no candidate file existed, so the first candidate's path is
    // named instead.
    m_engine.log().warning("UI: no font could be opened (" + (error.empty() ? candidates.front() : error) +
                           "); labels draw nothing");
    return nullptr;
}

void UiSystem::addCanvas(Canvas& canvas)
{
    // Removing first prevents duplicates. It also moves a canvas added again to the end, which
    // puts it on top among equal sort orders.
    removeCanvas(canvas);
    m_canvases.push_back(Handle<Canvas>(&canvas));
    m_layout.invalidate();
}

void UiSystem::removeCanvas(Canvas& canvas)
{
    std::erase_if(m_canvases, [&](const Handle<Canvas>& h) { return !h || h.get() == &canvas; });
    m_layout.invalidate();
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
    // build() dereferences every handle it is given, so dead ones have to go first.
    std::erase_if(m_canvases, [](const Handle<Canvas>& h) { return !h; });
    if (!m_layout.matches(m_canvases))
        m_layout.build(m_canvases);
    m_layout.place(m_screen);
}

void UiSystem::layoutForPointers()
{
    layout();
    m_layout.placePointerFlags();
}

void UiSystem::fill(Draw2D& overlay)
{
    overlay.clear();
    // Draws the rectangles as last placed, so layout() has to run before this. The navigator comes
    // last to keep its frame on top.
    m_layout.fill(overlay, font());
    m_navigator.draw(*this, overlay);
}

UiSystem::NodeHit UiSystem::findHit(glm::vec2 screenPixel) const
{
    const std::vector<Node>& nodes = m_layout.nodes();
    // Nodes are in drawing order, so walking backwards meets the topmost one first.
    for (int index = static_cast<int>(nodes.size()) - 1; index >= 0; --index)
    {
        const Node& node = nodes[index];
        if (!node.raycastTarget)
            continue;
        // The pixel is converted for each node because canvases can have different scales.
        const glm::vec2 p = screenPixel / node.scale;
        if (p.x < node.min.x || p.x > node.max.x || p.y < node.min.y || p.y > node.max.y)
            continue;
        NodeHit hit{index, -1};
        // The nearest handler at or above the hit takes the events, so pressing a label inside a
        // button reaches the button. With no handler the receiver stays -1, yet the hit still
        // covers what lies below.
        for (int i = index; i >= 0; i = nodes[i].parent)
            if (nodes[i].handler)
            {
                hit.receiver = i;
                break;
            }
        return hit;
    }
    return NodeHit{};
}

UiSystem::Hit UiSystem::hitTest(glm::vec2 screenPixel)
{
    layoutForPointers();
    const NodeHit found = findHit(screenPixel);
    if (found.hit < 0)
        return Hit{};
    const std::vector<Node>& nodes = m_layout.nodes();
    return Hit{nodes[found.hit].object, found.receiver < 0 ? nullptr : nodes[found.receiver].object,
               nodes[found.hit].scale};
}

PointerEvent UiSystem::eventFor(int pointerId, const Pointer& pointer, glm::vec2 screenPixel) const
{
    PointerEvent event;
    event.pointerId = pointerId;
    event.position = screenPixel / pointer.scale;
    // Measured from the last stored pixel: moving from 100 to 140 at scale 2 gives a delta of 20
    // canvas units.
    event.delta = (screenPixel - pointer.pixel) / pointer.scale;
    return event;
}

void UiSystem::pointerDown(int pointerId, glm::vec2 screenPixel)
{
    // A second press with the same id ends the first one, so its receiver still gets its release.
    if (m_pointers.contains(pointerId))
        pointerUp(pointerId, screenPixel);
    Pointer pointer;
    pointer.pixel = screenPixel;
    pointer.scale = defaultScale();
    const Hit hit = hitTest(screenPixel);
    // The picker is asked only when no interface node was hit, so a panel without a handler still
    // shields the scene behind it.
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
    // Stored before the event goes out, so a handler asking pointerHeld() already gets true.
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
    // Built before the stored pixel is updated, otherwise the delta would be zero.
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
    // Copied and erased first: handlers see the pointer as released, and changes they make to the
    // map cannot disturb this call.
    const Pointer pointer = it->second;
    m_pointers.erase(it);
    SceneObject* receiver = pointer.receiver.get();
    if (!receiver)
        return;
    const PointerEvent event = eventFor(pointerId, pointer, screenPixel);
    deliver(*receiver, [&](Component& c) { c.onPointerUp(event); });
    // The handle is checked again because onPointerUp may have destroyed the receiver. Presses on
    // scene objects end without a click.
    if (pointer.onScene || !pointer.receiver)
        return;
    clickReceiver(*receiver, event, screenPixel);
}

void UiSystem::clickReceiver(SceneObject& receiver, const PointerEvent& event, glm::vec2 screenPixel)
{
    // A click: released over the object that took the press.
    layoutForPointers();
    const NodeHit found = findHit(screenPixel);
    if (found.receiver < 0 || m_layout.nodes()[found.receiver].object != &receiver)
        return;
    // The widgets the layout found on the receiver take it; a copy, since a click may change the layout.
    const auto widgets = m_layout.widgetsOf(m_layout.nodes()[found.receiver]);
    const std::vector<Widget*> clicked(widgets.begin(), widgets.end());
    deliver(receiver,
            [&](Component& c)
            {
                // Stored widgets are matched by address against the components now running, so one
                // that stopped running during the click is not called.
                const auto it = std::find(clicked.begin(), clicked.end(), &c);
                if (it != clicked.end())
                    (*it)->onPointerClick(event);
            });
}

void UiSystem::releaseAllPointers()
{
    // Collected beforehand because pointerUp() erases from the map being walked.
    std::vector<std::pair<int, glm::vec2>> held;
    for (const auto& [id, pointer] : m_pointers)
        held.emplace_back(id, pointer.pixel);
    // Releasing at the last known pixel can still count as a click if the pointer is over its
    // receiver.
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
    for (const Node& node : m_layout.nodes())
        if (node.object == &object)
            return &node;
    return nullptr;
}

int UiSystem::pressObject(SceneObject& object)
{
    if (!object.activeInHierarchy() || object.destroyRequested())
        return -1;
    const int id = m_nextScriptPointer++;
    layoutForPointers();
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
    // Centre in window pixels: a node from 100 to 300 at scale 2 is pressed at 400. It is worked
    // out before the press, which lays out again and may rebuild the nodes.
    const glm::vec2 pixel = (node->min + node->max) * 0.5f * node->scale;
    pointerDown(id, pixel);
    Pointer& pointer = m_pointers[id];
    pointer.scriptObject = Handle<SceneObject>(&object);
    const SceneObject* hit = pointer.hit.get();
    const SceneObject* receiver = pointer.receiver.get();
    // A press counts as landed when it hit the object or a descendant, or when the object or an
    // ancestor received it. Anything else, such as a covering panel, is logged, but the press
    // stays held.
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
            // Copies, since pointerUp() erases the entry these references point into; returning
            // straight after avoids continuing over the changed map.
            const int pointerId = id;
            const glm::vec2 pixel = pointer.pixel;
            pointerUp(pointerId, pixel);
            return true;
        }
    return false;
}

void UiSystem::render(Engine& engine)
{
    // Runs even when the overlay is not drawn, so rectangles stay up to date.
    layout();
    if (auto* overlay = engine.service<Draw2D>(); overlay && overlay->seen())
        fill(*overlay);
}

void UiSystem::sceneUnloading(Engine&, Scene& scene)
{
    // Presses on the leaving scene end without events: their objects are going.
    std::erase_if(m_pointers,
                  [&](const auto& entry)
                  {
                      const SceneObject* receiver = entry.second.receiver.get();
                      // Presses held on other scenes, and those without a receiver, are kept.
                      return receiver && &receiver->scene() == &scene;
                  });
    // The nodes point straight at the leaving scene's objects, so the next layout must rebuild
    // them.
    m_layout.invalidate();
}

} // namespace gh
