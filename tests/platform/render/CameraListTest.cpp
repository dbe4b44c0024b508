/*
 * Drives Camera::current and Camera::main through one long chain of changes and checks both
 * answers after each. The fixture's camera helper creates a tagged object with a camera in the
 * active scene. Rows build on the state left by the rows before them, so they cannot be reordered
 * or run alone. By the expected answers, the highest depth decides the current camera and the tag
 * decides the main one.
 */
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/internal/SceneAccess.h"
#include "platform/render/Camera.h"

#include <functional>
#include <gtest/gtest.h>

namespace
{

struct CameraList : ::testing::Test
{
    gh::Engine engine;

    gh::Camera& camera(const std::string& name, float depth, const std::string& tag = "Untagged")
    {
        gh::SceneObject& o = engine.activeScene().createObject(name);
        o.setTag(tag);
        auto& c = o.addComponent<gh::Camera>();
        c.depth = depth;
        return c;
    }
};

// Camera::current and Camera::main keep the running cameras between calls: each row changes the cameras
// one way and the next answers must show it.
TEST_F(CameraList, EveryChangeOfTheCamerasShowsInTheNextAnswer)
{
    gh::Camera& first = camera("First", 1.0f, "MainCamera");
    gh::Camera& second = camera("Second", 5.0f);
    // Filled in by the "camera added" row; the lambdas capture it by reference, so they see the
    // camera once it exists.
    gh::Camera* third = nullptr;
    struct Row
    {
        const char* change;
        std::function<void()> act;
        // A function and not a pointer, because the table is built before the third camera exists;
        // it is called after the row's change.
        std::function<gh::Camera*()> current;
        std::function<gh::Camera*()> main;
    };
    const Row rows[] = {
        {"none", [] {}, [&] { return &second; }, [&] { return &first; }},
        {"depth lowered", [&] { second.depth = 0.0f; }, [&] { return &first; }, [&] { return &first; }},
        {"tag taken off", [&] { first.object().setTag("Untagged"); }, [&] { return &first; },
         [&] { return &first; }}, // no main camera tagged: the current one
        {"tag given", [&] { second.object().setTag("MainCamera"); }, [&] { return &first; }, [&] { return &second; }},
        {"camera disabled", [&] { first.setEnabled(false); }, [&] { return &second; }, [&] { return &second; }},
        {"camera added", [&] { third = &camera("Third", 9.0f); }, [&] { return third; }, [&] { return &second; }},
        {"object hidden", [&] { third->object().setActive(false); }, [&] { return &second; }, [&] { return &second; }},
        {"object shown", [&] { third->object().setActive(true); }, [&] { return third; }, [&] { return &second; }},
        {"camera destroyed",
         [&]
         {
             // The frame is run so that the destruction is carried out before the cameras are
             // asked for. No later row uses this pointer again.
             third->destroy();
             engine.runFrame(gh::Time::kHeadlessFrame);
         },
         [&] { return &second; }, [&] { return &second; }},
        {"camera enabled", [&] { first.setEnabled(true); }, [&] { return &first; }, [&] { return &second; }},
        {"depths equal", [&] { second.depth = 1.0f; }, [&] { return &first; },
         [&] { return &second; }}, // a tie: the first found in the active scene
        {"moved to the persistent scene",
         [&]
         { gh::SceneAccess::moveObjectTo(engine.activeScene(), first.object(), engine.scenes().persistentScene()); },
         [&] { return &second; }, [&] { return &second; }}, // the active scene's cameras come first
        {"tag taken off again", [&] { second.object().setTag("Untagged"); }, [&] { return &second; },
         [&] { return &second; }},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.change);
        // The change has to come before either question, since the expected answers describe the
        // state after it.
        row.act();
        EXPECT_EQ(gh::Camera::current(engine), row.current());
        EXPECT_EQ(gh::Camera::main(engine), row.main());
    }
}

} // namespace
