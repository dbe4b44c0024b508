/*
 * Checks that turning an image changes what is drawn but not where it takes the pointer. The first
 * test sets the table's angles one after another on one image, draws a frame for each and compares
 * the quad's corners and texture corners. The second hit-tests points where the laid-out and the
 * drawn shape differ.
 */
#include "UiFixture.h"
#include "platform/ui/Image.h"

#include <array>

namespace
{

// A 200 × 100 image with its lower-left corner at (100, 100) of a 1280 × 720 window (scale 1), turned.
struct TurnCase
{
    float degrees;               // Image.rotation, counter-clockwise
    // The order follows the picture, not the screen. About the centre (200, 150), 90 degrees takes
    // the lower-left offset (-100, -50) to (50, -100), so that row starts with (250, 50).
    std::array<glm::vec2, 4> at; // window pixels of the picture's lower-left, lower-right, upper-right, upper-left
    const char* why;
};

const TurnCase kTurns[] = {
    {0.0f, {{{100, 100}, {300, 100}, {300, 200}, {100, 200}}}, "unturned: the rectangle as laid out"},
    {90.0f, {{{250, 50}, {250, 250}, {150, 250}, {150, 50}}}, "a quarter turn left stands it on its right edge"},
    {-90.0f, {{{150, 250}, {150, 50}, {250, 50}, {250, 250}}}, "a quarter turn right: the top faces right"},
    {180.0f, {{{300, 200}, {100, 200}, {100, 100}, {300, 100}}}, "half a turn: upside down in place"},
    {450.0f, {{{250, 50}, {250, 250}, {150, 250}, {150, 50}}}, "more than a whole turn wraps"},
};

TEST_F(UiFixture, ImageRotationTurnsItsQuadAboutTheRectangleCentre)
{
    gh::SceneObject& root = canvas();
    gh::SceneObject& o = widget(root, "Turned", {0, 0}, {100, 100}, {200, 100}, {0, 0});
    auto& image = o.addComponent<gh::Image>();
    for (const TurnCase& row : kTurns)
    {
        SCOPED_TRACE(row.why);
        image.rotation = row.degrees;
        const auto& quads = draw();
        // One image must give one quad on every pass, so the previous row's quad may not linger;
        // stopping here also guards the quads[0] reads.
        ASSERT_EQ(quads.size(), 1u);
        const auto corners = quads[0].corners();
        const auto uvs = quads[0].cornerUvs();
        for (int k = 0; k < 4; ++k)
        {
            EXPECT_NEAR(corners[k].x, row.at[k].x, 1e-3f) << "corner " << k;
            EXPECT_NEAR(corners[k].y, row.at[k].y, 1e-3f) << "corner " << k;
        }
        // The picture turns with the corners: each keeps its own texture corner.
        EXPECT_EQ(uvs[0], glm::vec2(0, 0));
        EXPECT_EQ(uvs[2], glm::vec2(1, 1));
    }
}

TEST_F(UiFixture, ATurnedImageStillTakesThePointerOnItsLaidOutRectangle)
{
    gh::SceneObject& root = canvas();
    gh::SceneObject& o = widget(root, "Turned", {0, 0}, {100, 100}, {200, 100}, {0, 0});
    o.addComponent<gh::Image>().rotation = 90.0f;
    // The turned picture covers x 150 to 250 and y 50 to 250, so (120, 110) lies only in the
    // laid-out rectangle and (200, 60) only in the picture.
    EXPECT_EQ(ui->hitTest({120, 110}).hit, &o);
    EXPECT_EQ(ui->hitTest({200, 60}).hit, nullptr);
}

} // namespace
