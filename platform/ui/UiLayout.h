#pragma once

#include "platform/core/Handle.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <span>
#include <vector>

namespace gh
{

class Canvas;
class CanvasGroup;
class Draw2D;
class FontAtlas;
class RectTransform;
class SceneObject;
class Widget;

/// The objects of the enabled canvases flattened in drawing order (canvases by sort order, each in
/// hierarchy order), with each object's rectangle, group and widgets found once. The lists are built
/// when a canvas's hierarchy changed (its root's subtree version, see SceneObject) and placed every
/// frame: rectangles, tints and pointer flags follow the components' fields, which may change at any time.
class UiLayout
{
public:
    /// One object of a canvas. The pointers are valid while the lists match the canvases (see matches()).
    struct Node
    {
        SceneObject* object = nullptr;
        Canvas* canvas = nullptr;      ///< the canvas laid out from this node; set on roots only
        RectTransform* rect = nullptr; ///< nullptr: the node takes its parent's rectangle
        CanvasGroup* group = nullptr;  ///< the running group of the object, if any
        std::uint32_t firstWidget = 0, widgetCount = 0;
        int parent = -1;         ///< index of the parent node; -1 on a canvas root
        bool ownHandler = false; ///< a running component other than the UI's takes the object's pointer events
        // Results of the last place(): canvas units, window pixels per canvas unit, colour multiplier.
        glm::vec2 min{0.0f}, max{0.0f};
        float scale = 1.0f;
        glm::vec4 tint{1.0f};
        // Results of the last placePointerFlags().
        bool blocks = true;       ///< no group above (or here) lets the pointer through
        bool interactable = true; ///< no group above (or here) turns the pointer off
        bool raycastTarget = false;
        bool handler = false;
    };

    /// Whether the lists were built from these canvases as they are now (same canvases, states, sort
    /// orders and hierarchies). Reads only the handles and the canvases' own objects.
    [[nodiscard]] bool matches(const std::vector<Handle<Canvas>>& canvases) const;
    /// Rebuilds the lists from the enabled canvases among `canvases` (whose handles are all valid).
    void build(const std::vector<Handle<Canvas>>& canvases);
    /// Forgets the lists: the next matches() is false.
    void invalidate() { m_valid = false; }

    /// Places every rectangle for a window of `screen` pixels and works out the tints, top down; a widget's
    /// beforeLayout runs after its own rectangle is placed and before its children's.
    void place(glm::vec2 screen);
    /// Works out which nodes the pointer can hit and which take its events (after place(); only hit
    /// tests need them, so frames that see no pointer skip this).
    void placePointerFlags();
    /// Adds the widgets' quads to `overlay` in drawing order, as last placed.
    void fill(Draw2D& overlay, FontAtlas* font) const;

    [[nodiscard]] const std::vector<Node>& nodes() const { return m_nodes; }
    /// The running widgets of `node` at the last build, in component order.
    [[nodiscard]] std::span<Widget* const> widgetsOf(const Node& node) const
    {
        return {m_widgets.data() + node.firstWidget, node.widgetCount};
    }

private:
    // What a canvas looked like when the lists were built.
    struct CanvasStamp
    {
        const Canvas* canvas;
        std::uint32_t version;
        int sortOrder;
        bool running;
        bool destroyRequested;
        bool operator==(const CanvasStamp&) const = default;
    };
    [[nodiscard]] static CanvasStamp stampOf(const Canvas& canvas);
    void addObject(SceneObject& object, int parent, Canvas* canvas);

    std::vector<Node> m_nodes;
    std::vector<Widget*> m_widgets;
    std::vector<CanvasStamp> m_stamps;
    bool m_valid = false;
};

} // namespace gh
