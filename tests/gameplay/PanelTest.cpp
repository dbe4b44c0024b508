#include "GameplayFixture.h"
#include "gameplay/BuildingComplete.h"
#include "gameplay/DestroyRateBox.h"
#include "gameplay/RateGameOpenWorld.h"
#include "platform/app/LinkOpener.h"

namespace
{

constexpr const char* kStorePage = "https://play.example.com/store/apps/details?id=gearhaul";

struct RatePanelTest : GameplayFixture
{
    std::shared_ptr<gh::LinkOpener> links;
    gh::Handle<gh::SceneObject> panel;
    gh::Handle<gh::SceneObject> box;
    DestroyRateBox* trigger = nullptr;
    RateGameOpenWorld* buttons = nullptr;

    /// A rating box, its panel and the panel's buttons, as the level starts; nothing opened yet.
    void build()
    {
        links = std::make_shared<gh::LinkOpener>(engine.log(), false);
        ASSERT_TRUE(links->setLink("store", kStorePage));
        engine.setService(links);
        panel = make("Rate panel"); // authored shown; the buttons' start hides it
        gh::SceneObject& b = triggerBox("Rate box", {0, 0, 0}, {4, 4, 4});
        trigger = &b.addComponent<DestroyRateBox>();
        trigger->RatePannel = panel;
        b.setActive(true);
        box = gh::handleOf(&b);
        buttons = &make("Rate buttons")->addComponent<RateGameOpenWorld>();
        buttons->RatePannel = panel;
        buttons->rateBox = box;
        frames(1);
    }
};

TEST_F(RatePanelTest, ThePanelOpensForThePlayerAndEitherAnswerRemovesTheBox)
{
    enum Action
    {
        TruckEnters,
        CrateEnters,
        Rate,
        Close
    };
    struct Row
    {
        std::vector<Action> actions; // one frame apart
        bool shown;
        bool boxLeft;
        int pagesOpened;
    };
    const Row rows[] = {
        {{}, false, true, 0},                                 // hidden when the level starts
        {{CrateEnters}, false, true, 0},                      // only the player's truck opens it
        {{TruckEnters, TruckEnters}, true, true, 0},          // driving through twice before answering
        {{TruckEnters, Rate}, false, false, 1},               // rating opens the store page
        {{TruckEnters, Close}, false, false, 0},              // closing opens nothing
        {{TruckEnters, Close, TruckEnters}, false, false, 0}, // gone: the box's place is empty road
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE("row " + std::to_string(&row - rows));
        build();
        for (Action a : row.actions)
        {
            switch (a)
            {
                case TruckEnters:
                    place(*truck, {0, 50, 0});
                    frames(1, gh::Time::kFixedStep);
                    place(*truck, {0, 0, 0}); // the physics world reports the entry
                    break;
                case CrateEnters:
                    place(*crate, {0, 0, 0});
                    break;
                case Rate:
                    buttons->RateGameOpenW();
                    break;
                case Close:
                    buttons->CloseRatePannelOpenW();
                    break;
            }
            frames(1, gh::Time::kFixedStep);
        }
        EXPECT_EQ(panel->activeSelf(), row.shown);
        EXPECT_EQ(!gone(box), row.boxLeft);
        const std::vector<std::string> opened(static_cast<size_t>(row.pagesOpened), kStorePage);
        EXPECT_EQ(links->opened(), opened);
        for (gh::SceneObject* o : {panel.get(), box.get(), &buttons->object()})
            if (o)
                o->destroy();
        place(*truck, {0, 50, 0});
        place(*crate, {0, 80, 0});
        frames(1, gh::Time::kFixedStep);
    }
}

/// Writes the name of its object into a journal when the object is hidden.
class HideJournal : public gh::Component
{
public:
    explicit HideJournal(std::vector<std::string>& journal) : m_journal(journal) {}
    void onDisable() override { m_journal.push_back(object().name()); }

private:
    std::vector<std::string>& m_journal;
};

using ConstructionPanelTest = GameplayFixture;

TEST_F(ConstructionPanelTest, StartHidesTheCameraAndCloseHidesThePanelThenTheCamera)
{
    std::vector<std::string> hidden;
    gh::Handle<gh::SceneObject> panel = make("Panel");
    gh::Handle<gh::SceneObject> view = make("Construction camera");
    panel->addComponent<HideJournal>(hidden);
    view->addComponent<HideJournal>(hidden);
    auto& c = make("Construction")->addComponent<BuildingComplete>();
    c.constructionCompletePanel = panel;
    c.constructionCamera = view;
    frames(1);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FALSE(view->activeSelf());
    view->setActive(true); // the scene shows the view with its panel
    hidden.clear();
    c.CloseBuildingCompletePanel();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(view->activeSelf());
    const std::vector<std::string> order = {"Panel", "Construction camera"};
    EXPECT_EQ(hidden, order);
}

} // namespace
