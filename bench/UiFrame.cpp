// The CPU cost of one UI frame (layout, then the overlay's quads) for a canvas of 200 widgets: panels
// with titles, buttons with captions, images with fill amounts and a slider, two labels changing every
// frame as the gold and score counters do. Beside it the floor: the same 200 rectangles as plain structs,
// laid out by the same anchor math into the same overlay quads.
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/render/Draw2D.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/FontAtlas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiDrawContext.h"
#include "platform/ui/UiSystem.h"

#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace
{

struct UiScene
{
    gh::Engine engine;
    std::shared_ptr<gh::UiSystem> ui = std::make_shared<gh::UiSystem>(engine);
    std::shared_ptr<gh::Draw2D> overlay = std::make_shared<gh::Draw2D>();
    gh::Label* gold = nullptr;
    gh::Label* score = nullptr;
    int widgets = 0;

    gh::SceneObject& add(gh::SceneObject& parent, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 position,
                         glm::vec2 size)
    {
        gh::SceneObject& o = engine.activeScene().createObject("w" + std::to_string(widgets++));
        o.setParent(&parent, false);
        auto& rect = o.addComponent<gh::RectTransform>();
        rect.anchorMin = anchorMin;
        rect.anchorMax = anchorMax;
        rect.anchoredPosition = position;
        rect.size = size;
        return o;
    }

    explicit UiScene(int panels)
    {
        engine.log().setEcho(false);
        engine.setService(ui);
        engine.setService(overlay);
        gh::SceneObject& root = engine.activeScene().createObject("Canvas");
        root.addComponent<gh::Canvas>();
        root.addComponent<gh::RectTransform>();
        // Each panel: a background, a title, three captioned buttons, a gauge and a slider = 10 widgets.
        for (int p = 0; p < panels; ++p)
        {
            const glm::vec2 at{static_cast<float>(p % 5) * 250.0f - 500.0f,
                               static_cast<float>(p / 5) * 170.0f - 260.0f};
            gh::SceneObject& panel = add(root, {0.5f, 0.5f}, {0.5f, 0.5f}, at, {240, 160});
            panel.addComponent<gh::Image>().color = {0.1f, 0.1f, 0.2f, 0.8f};
            panel.addComponent<gh::CanvasGroup>().alpha = 0.9f;
            auto& title = add(panel, {0, 1}, {1, 1}, {0, -15}, {-10, 26}).addComponent<gh::Label>();
            title.text = "Panel " + std::to_string(p);
            title.fontSize = 20.0f;
            for (int b = 0; b < 3; ++b)
            {
                gh::SceneObject& button = add(panel, {0, 0.5f}, {0, 0.5f}, {40.0f + 75.0f * b, 10}, {70, 40});
                button.addComponent<gh::Image>();
                button.addComponent<gh::Button>();
                auto& caption = add(button, {0, 0}, {1, 1}, {0, 0}, {0, 0}).addComponent<gh::Label>();
                caption.text = b == 0 ? "Play" : b == 1 ? "Menu" : "Retry";
                caption.fontSize = 16.0f;
                caption.color = {0, 0, 0, 1};
            }
            auto& gauge = add(panel, {0, 0}, {1, 0}, {0, 40}, {-20, 10}).addComponent<gh::Image>();
            gauge.fillAmount = 0.3f + 0.03f * static_cast<float>(p);
            auto& slider = add(panel, {0, 0}, {1, 0}, {0, 15}, {-20, 12}).addComponent<gh::Slider>();
            slider.value = 0.5f;
            if (p == 0)
                gold = &title;
            if (p == 1)
                score = &title;
        }
        engine.runFrame(gh::Time::kHeadlessFrame);
    }
};

void BM_UiFrame(benchmark::State& state)
{
    UiScene scene(static_cast<int>(state.range(0)) / 10);
    int counter = 0;
    for (auto _ : state)
    {
        // The changing counters re-lay their text, as a label showing gold does.
        ++counter;
        scene.gold->text = std::to_string(counter);
        scene.score->text = "Cargo Value: " + std::to_string(counter % 1000);
        scene.ui->render(scene.engine);
        benchmark::DoNotOptimize(scene.overlay->quads().data());
    }
    state.counters["widgets"] = static_cast<double>(scene.widgets);
    state.counters["quads"] = static_cast<double>(scene.overlay->quads().size());
}
BENCHMARK(BM_UiFrame)->Arg(200)->Unit(benchmark::kMicrosecond);

// One quad of a bare rectangle, placed by offsets from the rectangle's lower-left corner (canvas units).
struct BarePiece
{
    glm::vec2 offsetMin, offsetMax, uvMin, uvMax;
    glm::vec4 color;
    std::shared_ptr<gh::Texture> texture;
    float rotation;
};

// One rectangle of the bare layout: a RectTransform's fields, its parent's index (-1: the canvas) and the
// quads its widgets draw.
struct BareRect
{
    glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, size;
    int parent;
    std::uint32_t firstPiece, pieceCount;
};

struct BareLayout
{
    std::vector<BareRect> rects;
    std::vector<BarePiece> pieces;
    std::vector<glm::vec2> mins, maxs;
};

// Copies the rectangles below `object` in hierarchy order into plain structs, with the quads their widgets
// draw after the UI's layout (colours already tinted by their groups and states).
void collectBare(const gh::SceneObject& object, int parent, glm::vec4 tint, gh::FontAtlas* font, BareLayout& out)
{
    for (const gh::SceneObject* child : object.children())
    {
        const auto* rect = child->getComponent<gh::RectTransform>();
        glm::vec4 childTint = tint;
        if (const auto* group = child->getComponent<gh::CanvasGroup>())
            childTint.a *= group->effectiveAlpha();
        for (const auto& c : child->components())
            if (const auto* widget = dynamic_cast<const gh::Widget*>(c.get()))
                childTint *= widget->stateTint();
        gh::Draw2D scratch;
        gh::UiDrawContext context(scratch, font);
        context.rectMin = rect->rectMin();
        context.rectMax = rect->rectMax();
        context.scale = rect->canvasScale();
        context.tint = childTint;
        for (const auto& c : child->components())
            if (auto* widget = dynamic_cast<gh::Widget*>(c.get()))
                widget->draw(context);
        const auto first = static_cast<std::uint32_t>(out.pieces.size());
        for (const gh::Quad2D& q : scratch.quads())
            out.pieces.push_back(BarePiece{q.min / context.scale - context.rectMin,
                                           q.max / context.scale - context.rectMin, q.uvMin, q.uvMax, q.color,
                                           q.texture, q.rotation});
        out.rects.push_back(BareRect{rect->anchorMin, rect->anchorMax, rect->pivot, rect->anchoredPosition, rect->size,
                                     parent, first, static_cast<std::uint32_t>(scratch.quads().size())});
        collectBare(*child, static_cast<int>(out.rects.size()) - 1, childTint, font, out);
    }
    out.mins.resize(out.rects.size());
    out.maxs.resize(out.rects.size());
}

// Lays out the bare rectangles with RectTransform's anchor math and adds their quads to `overlay`.
void layoutBare(BareLayout& bare, glm::vec2 screen, gh::Draw2D& overlay)
{
    const float scale = gh::Canvas::scaleFor(screen, gh::Canvas::kReferenceSize, gh::Canvas::kDefaultMatch);
    const glm::vec2 canvasMax = screen / scale;
    overlay.clear();
    for (size_t i = 0; i < bare.rects.size(); ++i)
    {
        const BareRect& r = bare.rects[i];
        const glm::vec2 parentMin = r.parent < 0 ? glm::vec2(0.0f) : bare.mins[r.parent];
        const glm::vec2 parentMax = r.parent < 0 ? canvasMax : bare.maxs[r.parent];
        const glm::vec2 parentSize = parentMax - parentMin;
        const glm::vec2 aMin = parentMin + r.anchorMin * parentSize;
        const glm::vec2 aMax = parentMin + r.anchorMax * parentSize;
        const glm::vec2 rectSize = (aMax - aMin) + r.size;
        const glm::vec2 pivotPoint = aMin + (aMax - aMin) * r.pivot + r.anchoredPosition;
        const glm::vec2 min = pivotPoint - rectSize * r.pivot;
        bare.mins[i] = min;
        bare.maxs[i] = min + rectSize;
        for (std::uint32_t k = r.firstPiece; k < r.firstPiece + r.pieceCount; ++k)
        {
            const BarePiece& p = bare.pieces[k];
            overlay.add(gh::Quad2D{(min + p.offsetMin) * scale, (min + p.offsetMax) * scale, p.uvMin, p.uvMax, p.color,
                                   p.texture, p.rotation});
        }
    }
}

// Whether two overlays hold the same quads, positions within a hundredth of a pixel.
bool sameQuads(const gh::Draw2D& a, const gh::Draw2D& b)
{
    if (a.quads().size() != b.quads().size())
        return false;
    for (size_t i = 0; i < a.quads().size(); ++i)
    {
        const gh::Quad2D &p = a.quads()[i], &q = b.quads()[i];
        if (glm::any(glm::greaterThan(glm::abs(p.min - q.min), glm::vec2(0.01f))) ||
            glm::any(glm::greaterThan(glm::abs(p.max - q.max), glm::vec2(0.01f))) || p.color != q.color ||
            p.texture != q.texture || p.uvMax != q.uvMax)
            return false;
    }
    return true;
}

// The floor of BM_UiFrame: the same rectangles as plain structs, laid out by the same anchor math into the
// same overlay quads (the labels' glyphs as laid out once).
void BM_UiFrameBareLayout(benchmark::State& state)
{
    UiScene scene(static_cast<int>(state.range(0)) / 10);
    // The counters as BM_UiFrame shows them in its run, so both draw as many glyphs.
    scene.gold->text = "12345";
    scene.score->text = "Cargo Value: 345";
    scene.ui->render(scene.engine);
    BareLayout bare;
    collectBare(*scene.engine.findObject("Canvas"), -1, glm::vec4(1.0f), scene.ui->font(), bare);
    gh::Draw2D overlay;
    layoutBare(bare, scene.ui->screenSize(), overlay);
    if (!sameQuads(overlay, *scene.overlay))
    {
        state.SkipWithError("the bare layout's quads differ from the UI's");
        return;
    }
    for (auto _ : state)
    {
        layoutBare(bare, scene.ui->screenSize(), overlay);
        benchmark::DoNotOptimize(overlay.quads().data());
    }
    state.counters["widgets"] = static_cast<double>(bare.rects.size());
    state.counters["quads"] = static_cast<double>(overlay.quads().size());
}
BENCHMARK(BM_UiFrameBareLayout)->Arg(200)->Unit(benchmark::kMicrosecond);

// The pointer path: a press and a release routed through hit testing over the same canvas.
void BM_UiPointerTap(benchmark::State& state)
{
    UiScene scene(static_cast<int>(state.range(0)) / 10);
    for (auto _ : state)
    {
        scene.ui->pointerDown(0, {140, 180});
        scene.ui->pointerUp(0, {140, 180});
    }
}
BENCHMARK(BM_UiPointerTap)->Arg(200)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
