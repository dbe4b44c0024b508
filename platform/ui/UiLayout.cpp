/*
 * Flattens the canvas hierarchies into one array in which a parent precedes its children, so a
 * single forward loop can hand rectangles, scale, tint and pointer flags down without recursion.
 * Widgets sit in a second array, and a node refers to its own by start and count. The caller
 * checks matches(), calls build() when that fails, then place(); placePointerFlags() and fill()
 * work from what those left behind. Nodes hold raw pointers, so they must not be used once the
 * hierarchy has changed.
 */
#include "platform/ui/UiLayout.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiDrawContext.h"
#include "platform/ui/Widget.h"

#include <algorithm>

namespace gh
{

UiLayout::CanvasStamp UiLayout::stampOf(const Canvas& canvas)
{
    const SceneObject& object = canvas.object();
    return CanvasStamp{&canvas, object.subtreeVersion(), canvas.sortOrder, canvas.isActiveAndEnabled(),
                       object.destroyRequested()};
}

bool UiLayout::matches(const std::vector<Handle<Canvas>>& canvases) const
{
    if (!m_valid || canvases.size() != m_stamps.size())
        return false;
    for (size_t i = 0; i < canvases.size(); ++i)
    {
        // Stamps are compared by position, so the same canvases in another order also count as a
        // change.
        const Canvas* canvas = canvases[i].get();
        if (!canvas || stampOf(*canvas) != m_stamps[i])
            return false;
    }
    return true;
}

void UiLayout::build(const std::vector<Handle<Canvas>>& canvases)
{
    m_nodes.clear();
    m_widgets.clear();
    m_stamps.clear();
    std::vector<Canvas*> order;
    order.reserve(canvases.size());
    for (const auto& h : canvases)
    {
        // Disabled canvases are stamped too, though they get no nodes; otherwise enabling one
        // later would go unnoticed by matches().
        m_stamps.push_back(stampOf(*h));
        if (h->isActiveAndEnabled())
            order.push_back(h.get());
    }
    // Canvases with equal sort order keep their order in the list, so the later one draws on top.
    std::stable_sort(order.begin(), order.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    for (Canvas* canvas : order)
        addObject(canvas->object(), -1, canvas);
    m_valid = true;
}

void UiLayout::addObject(SceneObject& object, int parent, Canvas* canvas)
{
    // Returning here leaves out the whole subtree, since children are reached through their
    // parent.
    if (!object.activeInHierarchy() || object.destroyRequested())
        return;
    Node node;
    node.object = &object;
    node.canvas = parent < 0 ? canvas : nullptr;
    node.parent = parent;
    node.firstWidget = static_cast<std::uint32_t>(m_widgets.size());
    for (const auto& c : object.components())
    {
        Component* component = c.get();
        if (component->destroyRequested())
            continue;
        // A component's kind is read here, when the hierarchy changed, never in the per-frame passes.
        auto* ui = dynamic_cast<UiComponent*>(component);
        if (!ui)
        {
            // The game's own components take the pointer events of their object.
            node.ownHandler = node.ownHandler || component->isActiveAndEnabled();
            continue;
        }
        const UiRole role = ui->uiRole();
        // The rectangle is taken before the enabled check below, so a disabled RectTransform still
        // places its object; groups and widgets must be running.
        if (role == UiRole::Rect)
        {
            node.rect = static_cast<RectTransform*>(ui);
            continue;
        }
        if (!component->isActiveAndEnabled())
            continue;
        if (role == UiRole::Group)
            node.group = static_cast<CanvasGroup*>(ui);
        else if (role == UiRole::Widget)
            m_widgets.push_back(static_cast<Widget*>(ui));
    }
    // The count is taken before the children add their widgets, which keeps a node's widgets in
    // one unbroken run.
    node.widgetCount = static_cast<std::uint32_t>(m_widgets.size()) - node.firstWidget;
    const int index = static_cast<int>(m_nodes.size());
    // Pushed before the recursion so that parents come first. Children get an index, not a
    // reference, because the vector may reallocate as it grows.
    m_nodes.push_back(node);
    for (SceneObject* child : object.children())
        addObject(*child, index, canvas);
}

void UiLayout::place(glm::vec2 screen)
{
    for (Node& node : m_nodes)
    {
        glm::vec2 parentMin(0.0f), parentMax;
        glm::vec4 tint(1.0f);
        if (node.parent < 0)
        {
            node.scale = node.canvas->scaleFor(screen);
            // The root covers the window in canvas units: 1920 pixels at scale 2 are 960 units.
            parentMax = screen / node.scale;
        }
        else
        {
            const Node& parent = m_nodes[node.parent];
            parentMin = parent.min;
            parentMax = parent.max;
            node.scale = parent.scale;
            tint = parent.tint;
        }
        const std::span<Widget* const> widgets = widgetsOf(node);
        for (const Widget* w : widgets)
            if (!w->skips(Widget::kDefaultStateTint))
                tint *= w->stateTint();
        node.min = parentMin;
        node.max = parentMax;
        if (RectTransform* rect = node.rect)
        {
            if (node.parent < 0)
                rect->place(parentMin, parentMax);
            else
                rect->layout(parentMin, parentMax);
            rect->setCanvasScale(node.scale);
            node.min = rect->rectMin();
            node.max = rect->rectMax();
        }
        if (const CanvasGroup* group = node.group)
            tint.a *= group->effectiveAlpha();
        // Children multiply their tint onto this one, so a zero alpha hides the entire subtree
        // while its rectangles are still placed.
        if (node.rect && !node.rect->visible)
            tint.a = 0.0f;
        node.tint = tint;
        // Runs after this node's rectangle is stored and before later nodes are placed, so anchors
        // a widget sets on its descendants count in this same pass.
        for (Widget* w : widgets)
            if (!w->skips(Widget::kDefaultBeforeLayout))
                w->beforeLayout();
    }
}

void UiLayout::placePointerFlags()
{
    for (Node& node : m_nodes)
    {
        bool blocks = true, interactable = true;
        if (node.parent >= 0)
        {
            blocks = m_nodes[node.parent].blocks;
            interactable = m_nodes[node.parent].interactable;
        }
        bool raycast = false;
        bool handler = node.ownHandler;
        for (const Widget* w : widgetsOf(node))
        {
            raycast = raycast || w->isRaycastTarget();
            handler = handler || w->handlesPointer();
        }
        // Children start from this flag, so the pointer passes through everything below a hidden
        // rectangle as well.
        if (node.rect && !node.rect->visible)
            blocks = false;
        if (const CanvasGroup* group = node.group)
        {
            blocks = blocks && group->blocksRaycasts && group->effectiveAlpha() > 0.0f;
            interactable = interactable && group->interactable;
        }
        node.blocks = blocks;
        node.interactable = interactable;
        // The two group settings act apart: a non-interactable group still stops the pointer but
        // its nodes take no events, while one that does not block rays is passed through.
        node.raycastTarget = raycast && blocks;
        node.handler = handler && interactable;
    }
}

void UiLayout::fill(Draw2D& overlay, FontAtlas* font) const
{
    UiDrawContext context(overlay, font);
    for (const Node& node : m_nodes)
    {
        // Skipping a node does not skip its children, which have entries of their own; under a
        // zero alpha they carry zero too.
        if (node.widgetCount == 0 || node.tint.a <= 0.0f)
            continue;
        context.rectMin = node.min;
        context.rectMax = node.max;
        context.scale = node.scale;
        context.tint = node.tint;
        for (Widget* w : widgetsOf(node))
            if (!w->skips(Widget::kDefaultDraw))
                w->draw(context);
    }
}

} // namespace gh
