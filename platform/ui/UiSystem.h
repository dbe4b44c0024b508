#pragma once

#include "platform/core/EngineSystem.h"
#include "platform/core/Handle.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiNavigator.h"

#include <functional>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace gh
{

class Canvas;
class Component;
class Draw2D;
class Engine;
class FontAtlas;
class SceneObject;
class Widget;
struct PointerEvent;

/// The canvas runtime, an engine system and an engine service. Each frame after lateUpdate it lays out
/// every enabled canvas for the window size and fills the 2D overlay (the Draw2D service) in drawing order.
/// Pointers (mouse, fingers, keys pressing on-screen pedals, scripts) come in by id; each press goes to
/// the topmost widget under it, bubbling from passive graphics up to the first object that handles the
/// pointer, and that object keeps the pointer's drag and release events. A press that hits no widget
/// goes to the scene object the picker finds (a ray from the camera into physics), if any.
///
/// Pointer positions given here are window pixels with the origin at the bottom left; events delivered
/// to components carry canvas units (see PointerEvent).
class UiSystem : public EngineSystem
{
public:
    /// Finds the scene object under a window pixel (origin bottom left), or nullptr.
    using Picker = std::function<SceneObject*(glm::vec2 screenPixel)>;

    /// The first pointer id used by press()/tap(), above any device pointer.
    static constexpr int kScriptPointerBase = 1000;

    explicit UiSystem(Engine& engine);
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    /// The window's drawable size in pixels (default 1280 × 720).
    void setScreenSize(glm::vec2 pixels);
    [[nodiscard]] glm::vec2 screenSize() const { return m_screen; }
    /// Sets how presses that miss every widget find a scene object (empty: they go nowhere).
    void setPicker(Picker picker) { m_picker = std::move(picker); }
    /// Uses this font file instead of the one found in the assets or the build.
    void setFontPath(std::string path);
    /// The UI font, opened on first use (nullptr when no font file could be opened; labels then draw nothing).
    [[nodiscard]] FontAtlas* font();

    /// A pointer went down, moved or came up at a window pixel.
    void pointerDown(int pointerId, glm::vec2 screenPixel);
    void pointerMove(int pointerId, glm::vec2 screenPixel);
    void pointerUp(int pointerId, glm::vec2 screenPixel);
    /// Releases every pointer where it is (focus lost, scene change).
    void releaseAllPointers();
    /// Whether the pointer is down, and the object that holds it (nullptr: none, or it missed everything).
    [[nodiscard]] bool pointerHeld(int pointerId) const;
    [[nodiscard]] SceneObject* pointerTarget(int pointerId) const;

    /// Presses a new pointer at the centre of `object`'s rectangle, as a finger would (a scene object
    /// without a rectangle gets the press directly). Returns the pointer id, or -1 when the object is not
    /// active or is a widget on no enabled canvas. Logs a warning when something above the object took the press.
    int pressObject(SceneObject& object);
    /// Lifts the pointer that pressObject put on `object`; false when none holds it.
    bool releaseObject(SceneObject& object);

    /// What lies under a window pixel: the topmost hit object and the object that takes its events.
    struct Hit
    {
        SceneObject* hit = nullptr;      ///< the topmost widget object under the pixel
        SceneObject* receiver = nullptr; ///< that object or the ancestor that handles the pointer (may be none)
        float scale = 1.0f;              ///< window pixels per canvas unit of its canvas
    };
    [[nodiscard]] Hit hitTest(glm::vec2 screenPixel);
    /// Canvas units of a 1280 × 720 reference canvas (match 0.5) for a window pixel.
    [[nodiscard]] glm::vec2 screenToCanvas(glm::vec2 screenPixel) const;

    /// The keyboard and gamepad focus over the buttons (its frame is drawn over the widgets).
    [[nodiscard]] UiNavigator& navigator() { return m_navigator; }

    /// Lays out every canvas now (also done before every hit test). The drawing lists are rebuilt only when
    /// a canvas's hierarchy changed; the rectangles and tints are placed every time.
    void layout();
    /// Replaces the overlay's quads with the canvases' widgets, bottom to top.
    void fill(Draw2D& overlay);
    /// Objects of enabled canvases at the last layout.
    [[nodiscard]] size_t nodeCount() const { return m_layout.nodes().size(); }

    /// Canvases announce themselves while enabled.
    void addCanvas(Canvas& canvas);
    void removeCanvas(Canvas& canvas);

    /// Lays out, then fills the `Draw2D` service unless nothing draws it.
    void render(Engine& engine) override;
    void sceneUnloading(Engine& engine, Scene& scene) override;

private:
    using Node = UiLayout::Node;
    // Indices into the layout's nodes of a hit test's result (-1: none).
    struct NodeHit
    {
        int hit = -1;
        int receiver = -1;
    };
    struct Pointer
    {
        Handle<SceneObject> receiver;
        Handle<SceneObject> hit;
        Handle<SceneObject> scriptObject; // the object press() aimed at
        glm::vec2 pixel{0.0f};
        float scale = 1.0f;
        bool onScene = false;
    };

    /// layout(), then the pointer flags that hit tests read.
    void layoutForPointers();
    /// The topmost node under a window pixel at the last layoutForPointers().
    [[nodiscard]] NodeHit findHit(glm::vec2 screenPixel) const;
    void clickReceiver(SceneObject& receiver, const PointerEvent& event, glm::vec2 screenPixel);
    [[nodiscard]] PointerEvent eventFor(int pointerId, const Pointer& pointer, glm::vec2 screenPixel) const;
    [[nodiscard]] float defaultScale() const;
    [[nodiscard]] const Node* nodeOf(const SceneObject& object) const;

    Engine& m_engine;
    glm::vec2 m_screen{1280.0f, 720.0f};
    Picker m_picker;
    std::vector<Handle<Canvas>> m_canvases;
    UiLayout m_layout;
    UiNavigator m_navigator;
    std::map<int, Pointer> m_pointers;
    int m_nextScriptPointer = kScriptPointerBase;
    std::unique_ptr<FontAtlas> m_font;
    std::string m_fontPath;
    bool m_fontTried = false;
};

} // namespace gh
