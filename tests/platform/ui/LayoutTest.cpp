/*
 * Checks where widgets land in window pixels and what they draw: a test builds a small canvas,
 * draws it and reads back the quads. Layout is written in canvas units, which equal pixels at 1280
 * × 720 and scale with other window sizes. After the first draw a test can change component fields
 * and draw again, so the same widgets show the effect of one change at a time. The label tests
 * also need a font and are skipped without one.
 */
#include "UiFixture.h"
#include "platform/render/Renderer.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/FontAtlas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"

namespace
{

// Position and size are in canvas units, with y growing upwards from the bottom left. In the top
// right case at 1280 × 720 the anchor is (1280, 720); the position -10, -10 puts the pivot, here
// the rectangle's own top right corner, at (1270, 710), and the size 100 × 50 puts the other
// corner at (1170, 660).
struct AnchorCase
{
    const char* name;
    glm::vec2 window;
    glm::vec2 anchorMin, anchorMax, pivot, position, size;
    glm::vec2 expectMin, expectMax; // window pixels
};

class Anchoring : public UiFixture, public ::testing::WithParamInterface<AnchorCase>
{
};

TEST_P(Anchoring, PlacesTheRectangleInWindowPixels)
{
    const AnchorCase& c = GetParam();
    ui->setScreenSize(c.window);
    gh::SceneObject& root = canvas();
    gh::SceneObject& box = widget(root, "box", c.anchorMin, c.position, c.size, c.pivot);
    // The helper is given a single anchor, so the far one is set afterwards; where the two differ,
    // the rectangle stretches with its parent.
    box.getComponent<gh::RectTransform>()->anchorMax = c.anchorMax;
    box.addComponent<gh::Image>();

    const auto& quads = draw();
    ASSERT_EQ(quads.size(), 1u);
    // A hundredth of a pixel leaves room for float rounding, as the wide window's scale is not a
    // round number.
    EXPECT_NEAR(quads[0].min.x, c.expectMin.x, 0.01f);
    EXPECT_NEAR(quads[0].min.y, c.expectMin.y, 0.01f);
    EXPECT_NEAR(quads[0].max.x, c.expectMax.x, 0.01f);
    EXPECT_NEAR(quads[0].max.y, c.expectMax.y, 0.01f);
}

// At 1920 × 720 the scale is √(1.5 × 1) ≈ 1.2247: the canvas is 1567.7 × 587.9 units.
constexpr float kWide = 1.22474487f;

// With a 640 × 360 window the scale is 0.5: position (20, 30) becomes (10, 15), and 100 × 50 units
// become 50 × 25 pixels, ending at (60, 40). Between different anchors the size is added to the
// anchored span: 1280 - 20 and 720 - 20 units leave a margin of 10 units, or 5 pixels, on each
// side. The strip's width 0 therefore means the full width of the window.
INSTANTIATE_TEST_SUITE_P(
    WindowSizes, Anchoring,
    ::testing::Values(
        AnchorCase{"centre_at_reference",
                   {1280, 720},
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {0, 0},
                   {200, 100},
                   {540, 310},
                   {740, 410}},
        AnchorCase{"top_right_at_reference",
                   {1280, 720},
                   {1, 1},
                   {1, 1},
                   {1, 1},
                   {-10, -10},
                   {100, 50},
                   {1170, 660},
                   {1270, 710}},
        AnchorCase{"top_right_doubled",
                   {2560, 1440},
                   {1, 1},
                   {1, 1},
                   {1, 1},
                   {-10, -10},
                   {100, 50},
                   {2340, 1320},
                   {2540, 1420}},
        AnchorCase{"top_right_wide",
                   {1920, 720},
                   {1, 1},
                   {1, 1},
                   {1, 1},
                   {-10, -10},
                   {100, 50},
                   {1920 - 110 * kWide, 720 - 60 * kWide},
                   {1920 - 10 * kWide, 720 - 10 * kWide}},
        AnchorCase{"bottom_left_halved", {640, 360}, {0, 0}, {0, 0}, {0, 0}, {20, 30}, {100, 50}, {10, 15}, {60, 40}},
        AnchorCase{"stretch_with_margin_halved",
                   {640, 360},
                   {0, 0},
                   {1, 1},
                   {0.5f, 0.5f},
                   {0, 0},
                   {-20, -20},
                   {5, 5},
                   {635, 355}},
        AnchorCase{
            "bottom_strip_wide", {1920, 720}, {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 80}, {0, 0}, {1920, 80 * kWide}}),
    [](const auto& info) { return std::string(info.param.name); });

// The panel covers 100 to 500 by 100 to 300. The child's anchor and pivot are both (1, 1), so its
// top right corner sits on the panel's at (500, 300) and its 50 × 50 size reaches back to (450,
// 250). Its quad comes second in the list, which puts it on top.
TEST_F(UiFixture, ChildrenAnchorInsideTheirParentAndDrawAboveIt)
{
    gh::SceneObject& root = canvas();
    gh::SceneObject& panel = widget(root, "panel", {0, 0}, {100, 100}, {400, 200}, {0, 0});
    panel.addComponent<gh::Image>().color = {1, 0, 0, 1};
    gh::SceneObject& corner = widget(panel, "corner", {1, 1}, {0, 0}, {50, 50}, {1, 1});
    corner.addComponent<gh::Image>().color = {0, 0, 1, 1};

    const auto& quads = draw();
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[1].color, glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(quads[1].min, glm::vec2(450, 250));
    EXPECT_EQ(quads[1].max, glm::vec2(500, 300));
}

TEST_F(UiFixture, CanvasGroupAlphaMultipliesItsChildrenAndNestedGroups)
{
    gh::SceneObject& root = canvas();
    gh::SceneObject& outer = widget(root, "outer", {0.5f, 0.5f}, {0, 0}, {300, 300});
    outer.addComponent<gh::CanvasGroup>().alpha = 0.5f;
    gh::SceneObject& inner = widget(outer, "inner", {0.5f, 0.5f}, {0, 0}, {100, 100});
    inner.addComponent<gh::CanvasGroup>().alpha = 0.5f;
    inner.addComponent<gh::Image>().color = {1, 1, 1, 0.8f};

    const auto& quads = draw();
    ASSERT_EQ(quads.size(), 1u);
    // 0.8 of the image times 0.5 for each of the two groups is 0.2.
    EXPECT_FLOAT_EQ(quads[0].color.a, 0.2f);

    // Below zero reads as clear: nothing is drawn.
    outer.getComponent<gh::CanvasGroup>()->alpha = -0.4f;
    EXPECT_TRUE(draw().empty());
    // A hidden rectangle hides its subtree whatever the groups say.
    outer.getComponent<gh::CanvasGroup>()->alpha = 1.0f;
    // Alpha went back to 1 first, so an empty result can come only from `visible`.
    outer.getComponent<gh::RectTransform>()->visible = false;
    EXPECT_TRUE(draw().empty());
}

// The fill cuts the quad and its texture by the same share, so the picture is cropped and not
// squeezed: a quarter of 200 is 50 wide, with the texture ending at 0.25 and the height still 40.
// Filled vertically, the width returns to 200 and the height is a quarter of 40.
TEST_F(UiFixture, ImageFillAmountCropsTheQuadAndItsTexture)
{
    gh::SceneObject& root = canvas();
    auto& image = widget(root, "gauge", {0, 0}, {0, 0}, {200, 40}, {0, 0}).addComponent<gh::Image>();
    image.fillAmount = 0.25f;
    auto quads = draw();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_FLOAT_EQ(quads[0].max.x, 50.0f);
    EXPECT_FLOAT_EQ(quads[0].uvMax.x, 0.25f);
    EXPECT_FLOAT_EQ(quads[0].max.y, 40.0f);

    image.fillMethod = gh::FillMethod::Vertical;
    quads = draw();
    EXPECT_FLOAT_EQ(quads[0].max.x, 200.0f);
    EXPECT_FLOAT_EQ(quads[0].max.y, 10.0f);

    image.fillAmount = 0.0f;
    // An empty gauge gives no quad at all, not one of zero height.
    EXPECT_TRUE(draw().empty());
}

// The null renderer of headless runs draws nothing, so the UI's frame leaves its overlay empty; a drawn
// overlay is filled by the same frame.
TEST_F(UiFixture, TheFramesOverlayIsFilledOnlyWhenSomethingDrawsIt)
{
    gh::SceneObject& root = canvas();
    widget(root, "panel", {0, 0}, {0, 0}, {200, 40}, {0, 0}).addComponent<gh::Image>();
    gh::Renderer headless(false);
    headless.install(engine);
    // With the headless renderer installed the overlay must report that nothing draws it; setting
    // the flag by hand below then plays the part of a renderer that does.
    EXPECT_FALSE(overlay->seen());
    ui->render(engine);
    EXPECT_TRUE(overlay->quads().empty());
    overlay->setSeen(true);
    ui->render(engine);
    EXPECT_EQ(overlay->quads().size(), 1u);
    // The renderer is local to this test while the engine belongs to the fixture, so it is taken
    // out before it is destroyed.
    engine.removeSystem(headless);
}

// The bar runs from x 100 to 500, so a value of 0.9 ends the fill at 100 + 0.9 × 400 = 460. A drag
// reads the value back the same way: x 200 gives 100 / 400 = 0.25, and x 600 would give 1.25 and
// is held at 1.
TEST_F(UiFixture, SliderStretchesItsFillToTheValueAndFollowsADrag)
{
    gh::SceneObject& root = canvas();
    gh::SceneObject& bar = widget(root, "bar", {0, 0}, {100, 100}, {400, 20}, {0, 0});
    auto& slider = bar.addComponent<gh::Slider>();
    // Made with size zero: the width that is drawn comes from the slider alone.
    gh::SceneObject& fill = widget(bar, "fill", {0, 0}, {0, 0}, {0, 0});
    fill.addComponent<gh::Image>();
    slider.fillRect = gh::Handle<gh::SceneObject>(&fill);
    slider.value = 0.9f;

    const auto& quads = draw();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_FLOAT_EQ(quads[0].min.x, 100.0f);
    EXPECT_FLOAT_EQ(quads[0].max.x, 460.0f);

    ui->pointerDown(0, {200, 110});
    ui->pointerMove(0, {600, 110}); // past the end: clamped
    EXPECT_FLOAT_EQ(slider.value, 1.0f);
    // Returning from beyond the end gives 0.25 at once, so the value follows the pointer's
    // position and not a sum of its movements.
    ui->pointerMove(0, {200, 110});
    EXPECT_FLOAT_EQ(slider.value, 0.25f);
    ui->pointerUp(0, {200, 110});
}

TEST_F(UiFixture, LabelGlyphsStayInsideTheirRectangleAtEveryAlignment)
{
    if (!ui->font())
        GTEST_SKIP() << "no UI font on this machine";
    gh::SceneObject& root = canvas();
    gh::SceneObject& box = widget(root, "title", {0, 0}, {100, 100}, {400, 80}, {0, 0});
    auto& label = box.addComponent<gh::Label>();
    label.text = "Gold: 42";
    label.fontSize = 32.0f;

    for (auto align : {gh::TextAlignment::Left, gh::TextAlignment::Center, gh::TextAlignment::Right})
    {
        label.alignment = align;
        const auto& quads = draw();
        ASSERT_EQ(quads.size(), 7u) << "one quad per inked glyph (the space has none)";
        // Start beyond any real coordinate, so the first glyph replaces both.
        float left = 1e9f, right = -1e9f;
        for (const auto& q : quads)
        {
            EXPECT_EQ(q.texture, ui->font()->texture());
            EXPECT_GE(q.min.x, 100.0f);
            EXPECT_LE(q.max.x, 500.0f);
            EXPECT_GE(q.min.y, 100.0f);
            EXPECT_LE(q.max.y, 180.0f);
            left = std::min(left, q.min.x);
            right = std::max(right, q.max.x);
        }
        // The glyphs' ink need not touch the edge it is aligned to, so each alignment has some
        // slack: 5 pixels from the edges at 100 and 500, and 3 around the middle at 300.
        if (align == gh::TextAlignment::Left)
        {
            EXPECT_LT(left, 105.0f);
        }
        else if (align == gh::TextAlignment::Right)
        {
            EXPECT_GT(right, 495.0f);
        }
        else
        {
            EXPECT_NEAR((left + right) * 0.5f, 300.0f, 3.0f);
        }
    }
}

TEST_F(UiFixture, LabelGlyphsScaleWithTheWindow)
{
    if (!ui->font())
        GTEST_SKIP() << "no UI font on this machine";
    gh::SceneObject& root = canvas();
    auto& label = widget(root, "title", {0.5f, 0.5f}, {0, 0}, {400, 80}).addComponent<gh::Label>();
    label.text = "H";
    const float small = draw()[0].max.y - draw()[0].min.y;
    ui->setScreenSize({2560, 1440});
    const float large = draw()[0].max.y - draw()[0].min.y;
    // Twice the window in both directions doubles the scale; the tolerance accepts ratios from
    // 1.85 to 2.15, since a glyph's height need not grow exactly in step.
    EXPECT_NEAR(large / small, 2.0f, 0.15f);
}

} // namespace
