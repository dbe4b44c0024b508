// The CPU cost of one UI frame (layout, then the overlay's quads) for a canvas of 200 widgets: panels
// with titles, buttons with captions, images with fill amounts and a slider, two labels changing every
// frame as the gold and score counters do.
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/render/Draw2D.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiSystem.h"

#include <benchmark/benchmark.h>
#include <string>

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
