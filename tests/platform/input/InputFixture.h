/*
 * Builds a small engine whose canvas holds test widgets, and offers short helpers to make events,
 * run frames and read the axes. Tests derive from the fixture, place widgets, send events through
 * the input system and then look at a PedalLog or at an axis. Presses reach widgets while the
 * event is handled, whereas axis values change when a frame runs.
 */
#pragma once

// What the input tests share: an engine with the input and UI systems on a canvas, widgets on it, events.
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/input/Axes.h"
#include "platform/input/InputSystem.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>

inline constexpr float kFrame = 1.0f / 60.0f;

/// Counts the pointer presses and releases its widget receives.
class PedalLog : public gh::Component
{
public:
    void onPointerDown(const gh::PointerEvent&) override { ++downs; }
    void onPointerUp(const gh::PointerEvent&) override { ++ups; }
    int downs = 0;
    int ups = 0;
};

// The other fields stay zero, so the event counts as a fresh press and not as an auto-repeat.
inline SDL_Event keyEvent(SDL_Keycode key, bool down)
{
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = key;
    return e;
}

// The value is SDL's raw 16-bit reading. Triggers are axes too and go through here as well.
inline SDL_Event stickEvent(SDL_GameControllerAxis axis, Sint16 value)
{
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = static_cast<Uint8>(axis);
    e.caxis.value = value;
    return e;
}

struct InputFixture : ::testing::Test
{
    // Declared first because the UI and input systems below are constructed with a reference to
    // it.
    gh::Engine engine;
    std::shared_ptr<gh::Axes> axes = std::make_shared<gh::Axes>();
    std::shared_ptr<gh::UiSystem> ui = std::make_shared<gh::UiSystem>(engine);
    std::shared_ptr<gh::InputSystem> input = std::make_shared<gh::InputSystem>(engine);
    std::shared_ptr<gh::TypeRegistry> types = std::make_shared<gh::TypeRegistry>();
    gh::SceneObject* canvas = nullptr;

    InputFixture()
    {
        engine.log().setEcho(false);
        engine.setService(axes);
        engine.setService(ui);
        engine.setService(input);
        engine.setService(types);
        engine.addSystem(*input);
        engine.addSystem(*ui);
        canvas = &engine.activeScene().createObject("Canvas");
        canvas->addComponent<gh::Canvas>();
    }

    // With both anchors at the canvas's lower left corner, centre is in pixels counted from the
    // bottom left. SDL counts rows from the top, so y = 620 here is row 100 on the 720-high
    // screen. The Image makes even a bare widget cover what lies under it.
    gh::SceneObject& widget(const std::string& name, glm::vec2 centre, glm::vec2 size)
    {
        gh::SceneObject& o = engine.activeScene().createObject(name);
        o.setParent(canvas, false);
        auto& rect = o.addComponent<gh::RectTransform>();
        rect.anchorMin = rect.anchorMax = {0, 0};
        rect.anchoredPosition = centre;
        rect.size = size;
        o.addComponent<gh::Image>();
        return o;
    }

    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            engine.runFrame(kFrame);
    }
    void send(const SDL_Event& e) { input->handleEvent(e); }
    float horizontal() const { return axes->get("Horizontal"); }
    float vertical() const { return axes->get("Vertical"); }
};
