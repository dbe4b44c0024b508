/*
 * Creates a menu controller in the active scene together with the objects its fields point at, and
 * keeps direct pointers to them. SetUp() clears the static menu state and registers a link opener
 * before it calls build(). Tests then run a frame to start the menu, act on it and read the result
 * through the small query methods at the end. A test that loads another scene calls build() again
 * to get a new menu.
 */
#pragma once

#include "menu/MenuScene.h"
#include "platform/app/LinkOpener.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ColorPicker.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "tests/support/GameFixture.h"

#include <array>
#include <memory>
#include <vector>

// A menu scene in the test: the controller with every field wired to a plain object, label or widget.
struct MenuTest : GameFixture
{
    // The plain pointers here and below refer to objects of the scene that was active when build()
    // last ran. After loading another scene, call build() before using them.
    MenuScene* menu = nullptr;
    gh::CanvasGroup* fade = nullptr;
    gh::RectTransform* container = nullptr;
    // Index i holds truck i + 1, the order shownTruck() relies on.
    std::vector<gh::SceneObject*> showroom;
    std::array<std::shared_ptr<gh::Texture>, 6> rims;
    // Made once with the fixture and not by build(), so a texture put on it stays there through a
    // rebuild until a test resets it.
    std::shared_ptr<gh::Material> rimMaterial = std::make_shared<gh::Material>();
    gh::ColorPicker* picker = nullptr;
    gh::Button* previousArrow = nullptr;
    gh::Button* nextArrow = nullptr;
    std::vector<gh::SceneObject*> rimMarkers;
    gh::Slider* bar = nullptr;
    std::shared_ptr<gh::LinkOpener> links;

    void SetUp() override
    {
        GameFixture::SetUp();
        // These flags are static and outlive the fixture, so without the reset a choice made in
        // one test would carry over into the next.
        for (bool* flag : {&MenuScene::truckSelected, &MenuScene::shortLap, &MenuScene::mediumLap, &MenuScene::longLap})
            *flag = false;
        // Static as well; it counts from 0, so this is the first truck.
        SaveState::truckNum = 0;
        links = std::make_shared<gh::LinkOpener>(engine.log(), false);
        // A failed assertion leaves SetUp() before build(), so `menu` stays null; GoogleTest then
        // skips the test body.
        ASSERT_TRUE(links->setLink("store", "https://play.example.com/store/apps/details?id=game"));
        engine.setService(links);
        build();
    }

    // Builds the menu objects and the controller (start runs with the next frame).
    void build()
    {
        // Safe to repeat in a newly loaded scene: pointers are overwritten and the lists are
        // cleared before they are refilled.
        auto& o = engine.activeScene().createObject("MenuScene");
        menu = &o.addComponent<MenuScene>();
        menu->goldText = gh::Handle<gh::Label>(label("gold")->getComponent<gh::Label>());
        menu->goldTextMainMenu = gh::Handle<gh::Label>(label("goldMain")->getComponent<gh::Label>());
        auto& c = engine.activeScene().createObject("container");
        container = &c.addComponent<gh::RectTransform>();
        menu->menuContainer = gh::Handle<gh::RectTransform>(container);
        auto& f = engine.activeScene().createObject("fade");
        fade = &f.addComponent<gh::CanvasGroup>();
        // All of these get the same name, so a test that tells them apart by name has to rename
        // them first.
        for (auto* field :
             {&menu->gameModePanel, &menu->controlPanel, &menu->slalomsPanel, &menu->racesPanel, &menu->practicePanel,
              &menu->settingsPannel, &menu->rewardMenu, &menu->lowSettingsButton, &menu->highSettingsButton,
              &menu->ultraSettingsButton, &menu->volanText, &menu->leftRightText, &menu->volanHighlight,
              &menu->leftRightHighlight, &menu->race2LockedButton, &menu->race3LockedButton, &menu->race4LockedButton,
              &menu->loadingScreenObj})
            *field = make("panel", false);
        // Without this, a second build() would append to the old trucks and shift every number
        // shownTruck() returns.
        showroom.clear();
        // Listed in truck order, because the position in this list becomes the position in
        // `showroom`.
        for (auto* field : {&menu->truck1ImageOpenWorld, &menu->truck2ImageOpenWorld, &menu->truck3ImageOpenWorld,
                            &menu->truck4ImageOpenWorld, &menu->truck5ImageOpenWolrd, &menu->truck6ImageOpenWorld,
                            &menu->truck7ImageOpenWorld, &menu->truck8ImageOpenWorld, &menu->truck9ImageOpenWorld,
                            &menu->truck10ImageOpenWorld, &menu->truck11ImageOpenWorld, &menu->truck12ImageOpenWorld,
                            &menu->truck13ImageOpenWorld, &menu->truck14ImageOpenWorld, &menu->truck15ImageOpenWorld,
                            &menu->truck16ImageOpenWorld, &menu->truck17ImageOpenWorld})
        {
            *field = make("showroom truck", true);
            showroom.push_back(field->get());
        }
        // Six separate objects, so comparing the material's texture pointer with this array tells
        // which rim was applied.
        for (auto& t : rims)
            t = std::make_shared<gh::Texture>();
        menu->texturaJanta1 = rims[0];
        menu->texturaJanta2 = rims[1];
        menu->texturaJanta3 = rims[2];
        menu->texturaJanta4 = rims[3];
        menu->texturaJanta5 = rims[4];
        menu->texturaJanta6 = rims[5];
        menu->materialJanta1 = rimMaterial;
        auto& p = engine.activeScene().createObject("picker");
        picker = &p.addComponent<gh::ColorPicker>();
        menu->fcpJante = gh::Handle<gh::ColorPicker>(picker);
        previousArrow = &engine.activeScene().createObject("previous").addComponent<gh::Button>();
        nextArrow = &engine.activeScene().createObject("next").addComponent<gh::Button>();
        menu->previousTruckButton = gh::Handle<gh::Button>(previousArrow);
        menu->nextTruckButton = gh::Handle<gh::Button>(nextArrow);
        // Both lists are refilled in step, so index i is the marker of rim i + 1 in the menu and
        // in the fixture alike.
        rimMarkers.clear();
        menu->rimMarkers.clear();
        for (int i = 0; i < 6; ++i)
        {
            menu->rimMarkers.push_back(make("rim marker", true));
            rimMarkers.push_back(menu->rimMarkers.back().get());
        }
        auto& s = engine.activeScene().createObject("slider");
        bar = &s.addComponent<gh::Slider>();
        menu->slider = gh::Handle<gh::Slider>(bar);
    }

    // The number (1 … 17) of the only showroom truck shown, 0 when none is, -1 when several are.
    // With trucks 2 and 5 shown, `shown` goes from 0 to 2 and then to -1.
    int shownTruck() const
    {
        int shown = 0;
        for (size_t i = 0; i < showroom.size(); ++i)
            if (showroom[i]->activeSelf())
                shown = shown == 0 ? static_cast<int>(i) + 1 : -1;
        return shown;
    }
    // The number (1 … 6) of the only rim marker shown, 0 when none is, -1 when several are.
    int markedRim() const
    {
        // Once at -1 it is no longer 0, so a third visible marker leaves it at -1.
        int marked = 0;
        for (size_t i = 0; i < rimMarkers.size(); ++i)
            if (rimMarkers[i]->activeSelf())
                marked = marked == 0 ? static_cast<int>(i) + 1 : -1;
        return marked;
    }
    // How many truck flags are set. Tests check for exactly 1 before they rely on the first set
    // truck, since that number alone would not reveal a second flag.
    static int setFlags()
    {
        int n = 0;
        for (bool* flag : MenuScene::truckFlags())
            n += *flag ? 1 : 0;
        return n;
    }
    // The handle must refer to a live object, as it is dereferenced directly.
    bool active(const gh::Handle<gh::SceneObject>& o) const { return o->activeSelf(); }
};
