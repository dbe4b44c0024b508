#include "RenderFixture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

namespace
{

// The picture of a canvas: the UI system fills the overlay, the renderer draws it over a black frame
// (no camera). Canvas units are those of the 1280 × 720 reference, scaled down to the test window.
class UiPixelFixture : public RenderFixture
{
protected:
    void SetUp() override
    {
        RenderFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The UI fills the overlay before the renderer draws it.
        engine.removeSystem(*renderer);
        ui = std::make_shared<gh::UiSystem>(engine);
        engine.setService(ui);
        engine.addSystem(*ui);
        engine.addSystem(*renderer);
        ui->setScreenSize(glm::vec2(window.drawableSize()));
        root = &scene().createObject("Canvas");
        root->addComponent<gh::Canvas>();
        root->addComponent<gh::RectTransform>();
    }
    void TearDown() override
    {
        if (ui)
            engine.removeSystem(*ui);
        RenderFixture::TearDown();
    }

    // A widget stretched over the part of the canvas between `from` and `to` (fractions of the canvas).
    gh::SceneObject& widget(gh::SceneObject& parent, glm::vec2 from, glm::vec2 to)
    {
        gh::SceneObject& o = scene().createObject("Widget");
        o.setParent(&parent, false);
        auto& rect = o.addComponent<gh::RectTransform>();
        rect.anchorMin = from;
        rect.anchorMax = to;
        rect.size = {0, 0};
        return o;
    }

    // The window pixel at a fraction of the picture.
    [[nodiscard]] glm::vec3 atFraction(float fx, float fy) const
    {
        return at(static_cast<int>(fx * (size.x - 1)), static_cast<int>(fy * (size.y - 1)));
    }

    std::shared_ptr<gh::UiSystem> ui;
    gh::SceneObject* root = nullptr;
};

TEST_F(UiPixelFixture, ATurnedImageIsDrawnTurnedAboutItsCentre)
{
    // A wide bar across the middle; a quarter turn stands it up through the centre.
    auto& image = widget(*root, {0.1f, 0.45f}, {0.9f, 0.55f}).addComponent<gh::Image>();
    image.color = {1, 0, 0, 1};
    draw();
    EXPECT_GT(atFraction(0.2f, 0.5f).r, 240.0f);
    EXPECT_LT(atFraction(0.5f, 0.1f).r, 10.0f);

    image.rotation = 90.0f;
    draw();
    EXPECT_GT(atFraction(0.5f, 0.5f).r, 240.0f) << "the centre stays";
    EXPECT_GT(atFraction(0.5f, 0.1f).r, 240.0f) << "the bar now runs up and down";
    EXPECT_LT(atFraction(0.2f, 0.5f).r, 10.0f) << "and no longer across";
}

TEST_F(UiPixelFixture, AnImagesFillAmountShowsOnlyThatPartOfIt)
{
    auto& image = widget(*root, {0, 0}, {1, 1}).addComponent<gh::Image>();
    image.color = {1, 0, 0, 1};
    image.fillAmount = 0.25f;
    draw();
    EXPECT_GT(atFraction(0.05f, 0.5f).r, 240.0f);
    EXPECT_GT(atFraction(0.22f, 0.5f).r, 240.0f);
    EXPECT_LT(atFraction(0.28f, 0.5f).r, 10.0f);
    EXPECT_LT(atFraction(0.9f, 0.5f).r, 10.0f);

    image.fillMethod = gh::FillMethod::Vertical;
    image.fillAmount = 0.5f;
    draw();
    EXPECT_GT(atFraction(0.9f, 0.45f).r, 240.0f) << "fills from the bottom";
    EXPECT_LT(atFraction(0.9f, 0.55f).r, 10.0f);
}

TEST_F(UiPixelFixture, ACanvasGroupsAlphaMultipliesItsImages)
{
    gh::SceneObject& panel = widget(*root, {0, 0}, {1, 1});
    auto& group = panel.addComponent<gh::CanvasGroup>();
    gh::SceneObject& left = widget(panel, {0, 0}, {0.5f, 1});
    left.addComponent<gh::Image>().color = {1, 1, 1, 1};
    gh::SceneObject& right = widget(panel, {0.5f, 0}, {1, 1});
    right.addComponent<gh::Image>().color = {1, 1, 1, 0.5f};
    const struct
    {
        float alpha;
        float left, right; ///< expected grey over black
    } rows[] = {{1.0f, 255, 128}, {0.5f, 128, 64}, {0.0f, 0, 0}};
    for (const auto& row : rows)
    {
        group.alpha = row.alpha;
        draw();
        EXPECT_NEAR(atFraction(0.25f, 0.5f).g, row.left, 3.0f) << "group alpha " << row.alpha;
        EXPECT_NEAR(atFraction(0.75f, 0.5f).g, row.right, 3.0f) << "group alpha " << row.alpha;
    }
}

TEST_F(UiPixelFixture, ALabelsGlyphsLieInsideItsRectangle)
{
    if (!ui->font())
        GTEST_SKIP() << "no UI font on this machine";
    // The rectangle: the middle of the canvas, a third of its width and height.
    gh::SceneObject& box = widget(*root, {1.0f / 3, 1.0f / 3}, {2.0f / 3, 2.0f / 3});
    auto& label = box.addComponent<gh::Label>();
    label.text = "8888";
    label.fontSize = 150.0f;
    label.color = {1, 1, 0, 1};
    draw();
    int inside = 0, outside = 0;
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x)
        {
            const glm::vec3 c = at(x, y);
            if (c.r < 128.0f)
                continue;
            const float fx = static_cast<float>(x) / size.x, fy = static_cast<float>(y) / size.y;
            const bool inRect =
                fx >= 1.0f / 3 - 0.01f && fx <= 2.0f / 3 + 0.01f && fy >= 1.0f / 3 - 0.01f && fy <= 2.0f / 3 + 0.01f;
            (inRect ? inside : outside) += 1;
            EXPECT_LT(c.b, 100.0f) << "glyphs keep the label's yellow";
        }
    EXPECT_GT(inside, 40) << "the glyphs are drawn";
    EXPECT_EQ(outside, 0) << "nothing is drawn outside the rectangle";
}

} // namespace
