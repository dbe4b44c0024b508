// The UI keeps its drawing lists between frames and rebuilds them when a canvas's hierarchy changes: these
// tests change widgets while frames run and check that what is drawn, and what takes the pointer, follows.
#include "UiFixture.h"
#include "platform/core/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"

#include <functional>

namespace
{

// Runs whole engine frames, so that changes to the hierarchy and destructions take their normal
// course between draws. Quads carry no name, so each image gets its own colour and `frame` looks
// the name up from it.
struct RunningUi : UiFixture
{
    gh::SceneObject* root = nullptr;
    // Grows with each painted image; its length also picks the next colour.
    std::vector<std::pair<std::string, glm::vec4>> colours;

    RunningUi() { root = &canvas(); }

    // A 100 × 100 image of its own colour at `x` along the bottom of `parent`.
    gh::Image& image(gh::SceneObject& parent, const std::string& name, float x)
    {
        gh::SceneObject& o = widget(parent, name, {0, 0}, {x, 0}, {100, 100}, {0, 0});
        return paint(o);
    }
    gh::Image& paint(gh::SceneObject& o)
    {
        // The first image gets 1/16, the second 2/16, and so on. Sixteenths are exact in a float,
        // which lets `frame` compare with `==`. Beyond 16 images the green would fall below zero.
        const float k = static_cast<float>(colours.size() + 1) / 16.0f;
        colours.emplace_back(o.name(), glm::vec4(k, 1.0f - k, 0.5f, 1.0f));
        auto& img = o.addComponent<gh::Image>();
        img.color = colours.back().second;
        return img;
    }

    // Runs one engine frame (the UI draws in it, destructions follow) and names the quads drawn, bottom to top.
    std::vector<std::string> frame()
    {
        engine.runFrame(gh::Time::kHeadlessFrame);
        std::vector<std::string> names;
        for (const gh::Quad2D& q : overlay->quads())
        {
            // Stays for a quad whose colour is not in the list, so an unexpected quad shows up in
            // the comparison and is not dropped.
            std::string name = "?";
            // Only red and green are compared: blue is the same for all images, and a group may
            // have faded the alpha.
            for (const auto& [n, c] : colours)
                if (c.r == q.color.r && c.g == q.color.g)
                    name = n;
            names.push_back(name);
        }
        return names;
    }
};

using Names = std::vector<std::string>;

TEST_F(RunningUi, WidgetsAddedRemovedDisabledAndReenabledAreDrawnInHierarchyOrder)
{
    gh::SceneObject& a = image(*root, "A", 0).object();
    image(*root, "B", 200);
    // Has a rectangle but no image, so it is missing from the frames until a later step paints it.
    gh::SceneObject& plain = widget(*root, "P", {0, 0}, {400, 0}, {100, 100}, {0, 0});
    // Filled in by the second step. The steps capture it by reference, so the later ones see the
    // image and not the null it holds while the list is built.
    gh::Image* a1 = nullptr;

    struct Step
    {
        const char* what;
        std::function<void()> change;
        Names expect;
    };
    // Each step starts from what the one before it left, so neither their order nor a single step
    // can be changed alone. A destruction is followed by a step that changes nothing, because the
    // object is freed only after the frame has drawn: one frame is checked with it still waiting,
    // the next with it gone. Once "P" is destroyed, "A" has gone with it, so the last steps use
    // neither.
    const std::vector<Step> steps{
        {"as built", [] {}, {"A", "B"}},
        {"an image on a new child of A draws after A and before B, though made last",
         [&] { a1 = &image(a, "A1", 0); },
         {"A", "A1", "B"}},
        {"an image added to an object that had none", [&] { paint(plain); }, {"A", "A1", "B", "P"}},
        {"a disabled image is not drawn", [&] { a1->setEnabled(false); }, {"A", "B", "P"}},
        {"re-enabled, it draws again in its place", [&] { a1->setEnabled(true); }, {"A", "A1", "B", "P"}},
        {"a deactivated object takes its children with it", [&] { a.setActive(false); }, {"B", "P"}},
        {"reactivated, they come back", [&] { a.setActive(true); }, {"A", "A1", "B", "P"}},
        {"a destroyed image goes in the frame it is destroyed", [&] { a1->destroy(); }, {"A", "B", "P"}},
        {"and stays gone once it is freed", [] {}, {"A", "B", "P"}},
        {"a subtree moved under another parent draws in its new place",
         [&] { a.setParent(&plain, false); },
         {"B", "P", "A"}},
        {"a destroyed object goes with its children", [&] { plain.destroy(); }, {"B"}},
        {"and the rest draws on once they are freed", [] {}, {"B"}},
        {"a new object under the canvas draws last", [&] { image(*root, "C", 600); }, {"B", "C"}},
    };
    for (const Step& step : steps)
    {
        // All steps share one expectation, so the trace is what tells which of them failed.
        SCOPED_TRACE(step.what);
        step.change();
        EXPECT_EQ(frame(), step.expect);
    }
}

TEST_F(RunningUi, FieldsChangedBetweenFramesMoveAndFadeWithoutAHierarchyChange)
{
    gh::Image& img = image(*root, "A", 0);
    auto& group = img.object().addComponent<gh::CanvasGroup>();
    // Has the lists built before anything changes, so the frames below test lists that already
    // exist.
    ASSERT_EQ(frame(), Names{"A"});
    img.object().getComponent<gh::RectTransform>()->anchoredPosition = {300, 50};
    group.alpha = 0.5f;
    ASSERT_EQ(frame(), Names{"A"});
    // With zero anchor and pivot the new position is the quad's corner.
    EXPECT_EQ(overlay->quads()[0].min, glm::vec2(300, 50));
    EXPECT_FLOAT_EQ(overlay->quads()[0].color.a, 0.5f);
    group.alpha = 0.0f;
    EXPECT_EQ(frame(), Names{});
}

// The first canvas keeps its default order, which lies between the 1 and the -1 given to the
// second, so the second moves from above to below it without being rebuilt.
TEST_F(RunningUi, CanvasesFollowTheirSortOrderWhenItChanges)
{
    image(*root, "low", 0);
    gh::SceneObject& second = canvas(1);
    image(second, "high", 0);
    EXPECT_EQ(frame(), (Names{"low", "high"}));
    second.getComponent<gh::Canvas>()->sortOrder = -1;
    EXPECT_EQ(frame(), (Names{"high", "low"}));
    second.getComponent<gh::Canvas>()->setEnabled(false);
    EXPECT_EQ(frame(), (Names{"low"}));
}

TEST_F(RunningUi, ThePointerFollowsHandlersAndGroupsChangedWhileTheUiRuns)
{
    gh::SceneObject& panel = image(*root, "panel", 0).object();
    panel.addComponent<PointerLog>(journal);
    gh::SceneObject& icon = image(panel, "icon", 0).object();
    // Runs a frame first so that the step's change has taken effect, then clicks where panel and
    // icon overlap. The receiver is the text before the colon of the first entry, as in
    // "icon:down", or "nobody" if nothing was recorded. Clearing the journal keeps one step's
    // events out of the next.
    auto tap = [&]
    {
        frame();
        ui->pointerDown(0, {50, 50});
        ui->pointerUp(0, {50, 50});
        const std::string who = journal.empty() ? "nobody" : journal.front().substr(0, journal.front().find(':'));
        journal.clear();
        return who;
    };
    // Null until the step that adds the group; the steps after it use the pointer up to the one
    // that destroys it.
    gh::CanvasGroup* group = nullptr;

    struct Step
    {
        const char* what;
        std::function<void()> change;
        const char* receiver;
    };
    // These steps build on each other too. Several expect "panel" for different reasons: an icon
    // that cannot handle the press passes it up to its parent, while one under a clear group is
    // not hit, and the panel's own image is.
    const std::vector<Step> steps{
        {"a plain image passes the pointer up to its parent", [] {}, "panel"},
        {"a component added to it takes the pointer", [&] { icon.addComponent<PointerLog>(journal); }, "icon"},
        {"disabled, it lets the pointer bubble again", [&] { icon.getComponent<PointerLog>()->setEnabled(false); },
         "panel"},
        {"re-enabled, it takes it back", [&] { icon.getComponent<PointerLog>()->setEnabled(true); }, "icon"},
        {"a group added that is not interactable turns it off",
         [&]
         {
             group = &icon.addComponent<gh::CanvasGroup>();
             group->interactable = false;
         },
         "panel"},
        {"the group made interactable again", [&] { group->interactable = true; }, "icon"},
        {"the group turned clear lets the pointer through to the panel", [&] { group->alpha = 0.0f; }, "panel"},
        {"the group removed", [&] { group->destroy(); }, "icon"},
        {"the panel deactivated: nothing is under the pointer", [&] { panel.setActive(false); }, "nobody"},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.what);
        step.change();
        EXPECT_EQ(tap(), step.receiver);
    }
}

// The bar runs from 100 to 500, so a stretched fill ends at 100 + 400 × value: 300 for 0.5 and 200
// for 0.25. The handle names the object and not its rectangle, so it is set once and must keep
// working while rectangles come and go.
TEST_F(RunningUi, ASliderStretchesTheRectangleItsFillObjectHasNow)
{
    gh::SceneObject& bar = widget(*root, "bar", {0, 0}, {100, 100}, {400, 20}, {0, 0});
    auto& slider = bar.addComponent<gh::Slider>();
    gh::SceneObject& fill = engine.activeScene().createObject("fill");
    fill.setParent(&bar, false);
    paint(fill);
    slider.fillRect = gh::Handle<gh::SceneObject>(&fill);
    slider.value = 0.5f;
    // Without a rectangle of its own the fill covers the bar.
    ASSERT_EQ(frame(), Names{"fill"});
    EXPECT_FLOAT_EQ(overlay->quads()[0].max.x, 500.0f);

    // Only now is there a rectangle to stretch, so the same value of 0.5 moves the edge from 500
    // to 300.
    fill.addComponent<gh::RectTransform>().size = {0, 0};
    ASSERT_EQ(frame(), Names{"fill"});
    EXPECT_FLOAT_EQ(overlay->quads()[0].max.x, 300.0f);

    // The rectangle replaced: the slider stretches the new one.
    fill.getComponent<gh::RectTransform>()->destroy();
    fill.addComponent<gh::RectTransform>().size = {0, 0};
    // Changed along with the rectangle, so a fill still stretched through the old one could not
    // end at the expected 200.
    slider.value = 0.25f;
    ASSERT_EQ(frame(), Names{"fill"});
    EXPECT_FLOAT_EQ(overlay->quads()[0].max.x, 200.0f);
}

} // namespace
