#pragma once

#include "platform/core/Engine.h"
#include "platform/core/Events.h"
#include "platform/core/Scene.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/render/Draw2D.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

// Counts the pointer events its object receives, as "name:down", "name:drag", "name:up".
class PointerLog : public gh::Component
{
public:
    explicit PointerLog(std::vector<std::string>& journal) : m_journal(journal) {}
    void onPointerDown(const gh::PointerEvent& e) override { note("down", e); }
    void onPointerUp(const gh::PointerEvent& e) override { note("up", e); }
    void onDrag(const gh::PointerEvent& e) override { note("drag", e); }
    gh::PointerEvent last;

private:
    void note(const char* what, const gh::PointerEvent& e)
    {
        last = e;
        m_journal.push_back(object().name() + ":" + what);
    }
    std::vector<std::string>& m_journal;
};

// An engine with the UI system, the overlay and the type tables, and a live scene to build canvases in.
struct UiFixture : ::testing::Test
{
    gh::Engine engine;
    std::shared_ptr<gh::UiSystem> ui = std::make_shared<gh::UiSystem>(engine);
    std::shared_ptr<gh::Draw2D> overlay = std::make_shared<gh::Draw2D>();
    std::shared_ptr<gh::TypeRegistry> types = std::make_shared<gh::TypeRegistry>();
    std::vector<std::string> journal;

    UiFixture()
    {
        engine.log().setEcho(false);
        engine.setService(ui);
        engine.setService(overlay);
        engine.setService(types);
        engine.addSystem(*ui);
    }

    gh::SceneObject& canvas(int sortOrder = 0)
    {
        gh::SceneObject& o = engine.activeScene().createObject("Canvas");
        o.addComponent<gh::Canvas>().sortOrder = sortOrder;
        o.addComponent<gh::RectTransform>();
        return o;
    }

    // A widget object under `parent`: anchors at one point, so `size` is its size.
    gh::SceneObject& widget(gh::SceneObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                            glm::vec2 size, glm::vec2 pivot = {0.5f, 0.5f})
    {
        gh::SceneObject& o = engine.activeScene().createObject(name);
        o.setParent(&parent, false);
        auto& rect = o.addComponent<gh::RectTransform>();
        rect.anchorMin = rect.anchorMax = anchor;
        rect.anchoredPosition = position;
        rect.size = size;
        rect.pivot = pivot;
        return o;
    }

    // Lays out and draws one UI frame into the overlay.
    const std::vector<gh::Quad2D>& draw()
    {
        ui->layout();
        ui->fill(*overlay);
        return overlay->quads();
    }
};
