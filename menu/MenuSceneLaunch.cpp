/*
 * Starts the levels from the menu's buttons and opens the named links. Every level but the open
 * world has a row in kLaunches, which its operation finds and passes to launch(); that loads the
 * scene by name at once or by build index behind the loading screen. The loading screen keeps its
 * load in the menu's `async`, which loadInProgress() reads to refuse another launch meanwhile.
 */
#include "menu/MenuScene.h"
#include "menu/RowOf.h"
#include "platform/app/LinkOpener.h"
#include "platform/core/AsyncLoad.h"
#include "platform/core/Engine.h"
#include "platform/core/StepFunction.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/ui/Slider.h"

namespace
{
using M = MenuScene;

constexpr int kOpenWorldBuildIndex = 2;
// Marks a row without a loading screen, so it must differ from every build index in the table.
constexpr int kAtOnce = -1;
constexpr float kHeldProgress = 0.9f;

/// One level launch from the menu's buttons: its operation, the scene it opens, and either the build index
/// of that scene, loaded behind the loading screen, or kAtOnce for a load by name at once. A slalom also
/// names the one course flag it sets.
struct Launch
{
    const char* operation;
    void (MenuScene::*op)();
    const char* scene;
    int loadingIndex;
    // Null for races and practice, which leave the course flags as they were.
    bool* lap = nullptr;
};

// Both the registration in describeLaunches() and launch() read this table, so a new level needs a
// row here as well as its method.
constexpr Launch kLaunches[] = {
    {"ToShortSlalom", &M::ToShortSlalom, "Slalom", kAtOnce, &M::shortLap},
    {"ToMediumSlalom", &M::ToMediumSlalom, "Slalom", kAtOnce, &M::mediumLap},
    {"ToLongSlalom", &M::ToLongSlalom, "Slalom", kAtOnce, &M::longLap},
    {"ToRaceAndSave", &M::ToRaceAndSave, "Race1", 4},
    {"ToRace2AndSave", &M::ToRace2AndSave, "Race2", 5},
    {"ToRace3AndSave", &M::ToRace3AndSave, "Race3", 6},
    {"ToRace4AndSave", &M::ToRace4AndSave, "Race4", 7},
    {"ToRace5AndSave", &M::ToRace5AndSave, "Race5", kAtOnce},
    {"ToRace6AndSave", &M::ToRace6AndSave, "Race6", kAtOnce},
    {"ToRace7AndSave", &M::ToRace7AndSave, "Race7", kAtOnce},
    {"ToRace8AndSave", &M::ToRace8AndSave, "Race8", kAtOnce},
    {"ToPractice1AndSave", &M::ToPractice1AndSave, "Practice1", kAtOnce},
    {"ToPractice2AndSave", &M::ToPractice2AndSave, "Practice2", kAtOnce},
};
} // namespace

// Each moveNext() does one step and returns whether more remain. m_state is 0 before the first
// step, 1 while waiting for the next, and −1 during a step; a step that ends the work leaves it at
// −1, so further calls return false at once.
class MenuScene::LoadingScreen : public gh::StepFunction
{
public:
    LoadingScreen(MenuScene& menu, int buildIndex) : m_menu(&menu), m_buildIndex(buildIndex) {}

    bool moveNext() override
    {
        // Looked up again on each step through a handle, so the steps end quietly if the menu has
        // gone.
        MenuScene* menu = m_menu.get();
        if (!menu)
            return false;
        if (m_state == 0)
        {
            m_state = -1;
            setActive(menu->loadingScreenObj, true);
            menu->async = menu->engine().scenes().loadSceneAsync(m_buildIndex);
            // Held back from the start, so that the new scene cannot replace the menu before the
            // bar has been filled.
            menu->async->setAllowSceneActivation(false);
        }
        else if (m_state == 1)
            m_state = -1;
        else
            return false;
        gh::AsyncLoad& load = *menu->async;
        if (load.isDone())
            return false;
        gh::Slider* bar = menu->slider.get();
        if (bar)
            bar->setValue(load.progress());
        // An exact comparison: it relies on a held load reporting this very float. The bar then
        // jumps to full and the scene is let in.
        if (load.progress() == kHeldProgress)
        {
            if (bar)
                bar->setValue(1.0f);
            load.setAllowSceneActivation(true);
        }
        m_state = 1;
        return true;
    }

private:
    gh::Handle<MenuScene> m_menu;
    int m_buildIndex;
    int m_state = 0;
};

void MenuScene::describeLaunches(gh::TypeBuilder<MenuScene>& t)
{
    t.staticField("shortLap", &MenuScene::shortLap)
        .staticField("mediumLap", &MenuScene::mediumLap)
        .staticField("longLap", &MenuScene::longLap)
        .field("loadingScreenObj", &MenuScene::loadingScreenObj)
        .field("slider", &MenuScene::slider)
        .operation("SelectOpenWorldLevel", &MenuScene::SelectOpenWorldLevel);
    // Registers each row's method under the row's own name.
    for (const Launch& row : kLaunches)
        t.operation(row.operation, row.op);
    t.operation("RateGame", &MenuScene::RateGame)
        .operation("MoreGames", &MenuScene::MoreGames)
        .operation("Facebook", &MenuScene::Facebook)
        .operation("Instagram", &MenuScene::Instagram)
        .operation("Youtube", &MenuScene::Youtube);
}

// ---- Launches -------------------------------------------------------------------------------------------

bool MenuScene::loadInProgress() const
{
    // No load yet and a finished load both count as free.
    return async && !async->isDone();
}

void MenuScene::startLoadingScreen(int buildIndex)
{
    // The load itself begins in the first moveNext(), which is also what sets `async`.
    startStepFunction(std::make_unique<LoadingScreen>(*this, buildIndex));
}

void MenuScene::launch(std::size_t row)
{
    const Launch& level = kLaunches[row];
    // Checked before anything changes, so a refused press touches neither the course flags, the
    // time scale nor the save.
    if (loadInProgress())
        return;
    // Compares addresses, not values: the medium slalom sets mediumLap and clears the other two.
    if (level.lap)
        for (bool* lap : {&shortLap, &mediumLap, &longLap})
            *lap = lap == level.lap;
    engine().time().setTimeScale(1.0f);
    save();
    // A load by name leaves `async` alone, so loadInProgress() does not report it.
    if (level.loadingIndex == kAtOnce)
        engine().scenes().loadScene(level.scene);
    else
        startLoadingScreen(level.loadingIndex);
}

void MenuScene::SelectOpenWorldLevel()
{
    // start() clears truckSelected, so a truck has to be selected on each visit to the menu.
    if (!truckSelected || loadInProgress())
        return;
    // Time runs again first: the races panel may have stopped it. The open world saves nothing here.
    engine().time().setTimeScale(1.0f);
    startLoadingScreen(kOpenWorldBuildIndex);
}

void MenuScene::ToShortSlalom()
{
    // The row is found by the method's own address, not by a fixed number, so rows can be
    // reordered freely.
    launch(rowOf(kLaunches, &MenuScene::ToShortSlalom));
}

void MenuScene::ToMediumSlalom()
{
    launch(rowOf(kLaunches, &MenuScene::ToMediumSlalom));
}

void MenuScene::ToLongSlalom()
{
    launch(rowOf(kLaunches, &MenuScene::ToLongSlalom));
}

void MenuScene::ToRaceAndSave()
{
    // Its row holds build index 4, so this one goes behind the loading screen, as do races 2 to 4.
    launch(rowOf(kLaunches, &MenuScene::ToRaceAndSave));
}

void MenuScene::ToRace2AndSave()
{
    launch(rowOf(kLaunches, &MenuScene::ToRace2AndSave));
}

void MenuScene::ToRace3AndSave()
{
    launch(rowOf(kLaunches, &MenuScene::ToRace3AndSave));
}

void MenuScene::ToRace4AndSave()
{
    launch(rowOf(kLaunches, &MenuScene::ToRace4AndSave));
}

void MenuScene::ToRace5AndSave()
{
    // From here on the races load by name at once, without the loading screen.
    launch(rowOf(kLaunches, &MenuScene::ToRace5AndSave));
}

void MenuScene::ToRace6AndSave()
{
    launch(rowOf(kLaunches, &MenuScene::ToRace6AndSave));
}

void MenuScene::ToRace7AndSave()
{
    launch(rowOf(kLaunches, &MenuScene::ToRace7AndSave));
}

void MenuScene::ToRace8AndSave()
{
    launch(rowOf(kLaunches, &MenuScene::ToRace8AndSave));
}

void MenuScene::ToPractice1AndSave()
{
    launch(rowOf(kLaunches, &MenuScene::ToPractice1AndSave));
}

void MenuScene::ToPractice2AndSave()
{
    launch(rowOf(kLaunches, &MenuScene::ToPractice2AndSave));
}

// ---- Links out of the game, by their names in the link settings -------------------------------------------

void MenuScene::openLink(const char* name)
{
    // Without a link service the button does nothing.
    if (gh::LinkOpener* links = engine().service<gh::LinkOpener>())
        links->openNamed(name);
}

void MenuScene::RateGame()
{
    openLink("store");
}

void MenuScene::MoreGames()
{
    openLink("developer");
}

void MenuScene::Facebook()
{
    openLink("facebook");
}

void MenuScene::Instagram()
{
    openLink("instagram");
}

void MenuScene::Youtube()
{
    openLink("youtube");
}
