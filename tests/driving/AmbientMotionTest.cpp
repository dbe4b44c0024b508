/*
 * Steps an engine by hand in frames of fixed length and checks what small motion components did to
 * rotations, positions, a material's offset, camera settings or active flags. The fixture owns the
 * engine and the input axes; a test creates objects in the active scene, attaches components,
 * holds axis values and then runs frames. State carries over inside a test, so a later check often
 * starts from the angle or position that an earlier phase left.
 */
#include "driving/ChangeCameras.h"
#include "driving/DirectionalArrow.h"
#include "driving/DriveCar.h"
#include "driving/RotateX.h"
#include "driving/RotateY.h"
#include "driving/RotateZ.h"
#include "driving/Scroll.h"
#include "driving/ShadowScript.h"
#include "driving/SwipeRotate.h"
#include "platform/core/Engine.h"
#include "platform/core/Events.h"
#include "platform/core/Scene.h"
#include "platform/input/Axes.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/QualitySettings.h"

#include <gtest/gtest.h>

namespace
{
// Sixty of these make one second, so expected values can be worked out by hand.
constexpr float kFrame = 1.0f / 60.0f;

struct MotionFixture : ::testing::Test
{
    gh::Engine engine;
    std::shared_ptr<gh::Axes> axes = std::make_shared<gh::Axes>();
    // The test keeps its own pointer to the axes it registers, so it can change held values
    // between frames.
    void SetUp() override { engine.setService(axes); }
    gh::SceneObject& make(const char* name) { return engine.activeScene().createObject(name); }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            engine.runFrame(kFrame);
    }
};

TEST_F(MotionFixture, SpinnersTurnPerFrameOrPerSecondAboutTheirOwnAxis)
{
    auto& x = make("x");
    auto& y = make("y");
    auto& z = make("z");
    auto& still = make("still");
    x.addComponent<RotateX>().speed = 2.0f;  // degrees per frame
    y.addComponent<RotateY>().speed = 30.0f; // degrees per second
    z.addComponent<RotateZ>().speed = 3.0f;  // degrees per frame
    still.addComponent<RotateY>();
    // Ten frames give x 2 × 10 = 20, y 30 × 10 / 60 = 5 and z 3 × 10 = 30 degrees. Staying below
    // 90 keeps the Euler angles unambiguous when they are read back.
    frames(10);
    EXPECT_NEAR(x.transform().localEulerAngles().x, 20.0f, 1e-2f);
    EXPECT_NEAR(y.transform().localEulerAngles().y, 30.0f * 10 * kFrame, 1e-2f);
    EXPECT_NEAR(z.transform().localEulerAngles().z, 30.0f, 1e-2f);
    EXPECT_EQ(still.transform().localRotation(), glm::quat(1, 0, 0, 0)) << "speed 0 by default";

    // The angles carry on from the first ten frames: x goes from 20 to 40 while y stays at 5.
    engine.time().setTimeScale(0.0f);
    frames(10);
    EXPECT_NEAR(x.transform().localEulerAngles().x, 40.0f, 1e-2f) << "per-frame steps ignore the time scale";
    EXPECT_NEAR(y.transform().localEulerAngles().y, 30.0f * 10 * kFrame, 1e-2f) << "time-based turning stops";
}

TEST_F(MotionFixture, ScrollMovesOnlyItsOwnMaterialCopyVertically)
{
    // Both renderers start from one material, so an offset written into it would show on the lake
    // too.
    auto shared = std::make_shared<gh::Material>();
    auto& water = make("water");
    auto& lake = make("lake");
    water.addComponent<gh::MeshRenderer>().setSharedMaterial(shared);
    lake.addComponent<gh::MeshRenderer>().setSharedMaterial(shared);
    water.addComponent<Scroll>().speed = 0.5f;
    frames(60);
    const glm::vec2 offset = water.getComponent<gh::MeshRenderer>()->drawnMaterial()->mainTextureOffset;
    EXPECT_FLOAT_EQ(offset.x, 0.0f);
    EXPECT_NEAR(offset.y, 0.5f * static_cast<float>(engine.time().time()), 1e-4f);
    // Guards the check above, which would also pass if the clock and the offset both stayed at
    // zero; one second at 0.5 gives about 0.5.
    EXPECT_GT(offset.y, 0.45f);
    EXPECT_EQ(shared->mainTextureOffset, glm::vec2(0.0f)) << "the shared material stays put";
    EXPECT_FALSE(lake.getComponent<gh::MeshRenderer>()->hasOwnMaterial());
}

TEST_F(MotionFixture, SwipeTurnsOnlyWhileDraggingFromTheObject)
{
    auto& turntable = make("turntable");
    turntable.addComponent<SwipeRotate>();
    // Mouse movement comes before any press, to show that movement alone turns nothing.
    axes->hold("Mouse X", 2.0f);
    frames(3);
    EXPECT_EQ(turntable.transform().localRotation(), glm::quat(1, 0, 0, 0)) << "no drag began on it";

    turntable.getComponent<SwipeRotate>()->onPointerDown(gh::PointerEvent{});
    frames(1);
    // A drag to the right turns it by -(2 × 100 × 0.017453292) degrees about its up axis.
    EXPECT_NEAR(turntable.transform().localEulerAngles().y, 360.0f - 3.4906585f, 1e-3f);
    // The drag is still on, but with the axis at zero five more frames must add nothing: the turn
    // follows the movement, not the press.
    axes->hold("Mouse X", 0.0f);
    frames(5);
    EXPECT_NEAR(turntable.transform().localEulerAngles().y, 360.0f - 3.4906585f, 1e-3f) << "held still";
    turntable.getComponent<SwipeRotate>()->onPointerUp(gh::PointerEvent{});
    // A non-zero axis is needed here, otherwise standing still would not prove that the release
    // ended the drag.
    axes->hold("Mouse X", 5.0f);
    frames(2);
    EXPECT_NEAR(turntable.transform().localEulerAngles().y, 360.0f - 3.4906585f, 1e-3f) << "released";
}

TEST_F(MotionFixture, DriveCarMovesForwardThenTurns)
{
    auto& mover = make("mover");
    mover.addComponent<DriveCar>(); // 10 m/s, 100 degrees/s
    axes->hold("Vertical", 1.0f);
    // One second at 10 m/s; the mover is not yet rotated, so all of it goes along +z.
    frames(60);
    EXPECT_NEAR(mover.transform().position().z, 10.0f, 1e-3f);
    axes->hold("Vertical", 0.0f);
    axes->hold("Horizontal", 0.5f);
    // Half of 100 degrees per second for a tenth of a second is 5 degrees.
    frames(6);
    EXPECT_NEAR(mover.transform().eulerAngles().y, 50.0f * 6 * kFrame, 1e-3f);
}

TEST_F(MotionFixture, ArrowFacesItsTargetWithWorldUp)
{
    auto& target = make("gas station");
    target.transform().setPosition({30, 5, 40});
    auto& arrow = make("arrow");
    // The target lies (30, 0, 40) away, a length of 50, so forward must be (0.6, 0, 0.8). Equal
    // heights keep the arrow level, which lets its up axis match the world's.
    arrow.transform().setPosition({0, 5, 0});
    arrow.addComponent<DirectionalArrow>().target = gh::Handle<gh::SceneObject>(&target);
    frames(1);
    const glm::vec3 f = arrow.transform().forward();
    EXPECT_NEAR(f.x, 0.6f, 1e-4f);
    EXPECT_NEAR(f.z, 0.8f, 1e-4f);
    EXPECT_NEAR(arrow.transform().up().y, 1.0f, 1e-4f);
    target.transform().setPosition({-10, 5, 0});
    frames(1);
    EXPECT_NEAR(arrow.transform().forward().x, -1.0f, 1e-4f) << "follows the target every frame";
}

TEST_F(MotionFixture, ShadowScriptSwitchesShadowsOffAndPullsTheFarClipIn)
{
    auto quality = std::make_shared<gh::QualitySettings>();
    // Starts from full shadows, so that finding them disabled proves a change.
    quality->setShadows(gh::ShadowQuality::All);
    engine.setService(quality);
    auto& camera = make("Main Camera");
    camera.setTag("MainCamera");
    camera.addComponent<gh::Camera>().farClipPlane = 360.0f;
    make("settings").addComponent<ShadowScript>();
    frames(1);
    EXPECT_EQ(quality->shadows(), gh::ShadowQuality::Disable);
    EXPECT_FLOAT_EQ(camera.getComponent<gh::Camera>()->farClipPlane, 42.0f);
}

TEST_F(MotionFixture, ExactlyTheChosenViewAndItsButtonAreActive)
{
    auto& switcher = make("cameras").addComponent<ChangeCameras>();
    // Each camera is followed by its button, so entry i belongs to view i / 2 + 1: entries 6 and 7
    // are view 4.
    gh::Handle<gh::SceneObject>* fields[] = {&switcher.camera1,       &switcher.camera1Button, &switcher.camera2,
                                             &switcher.camera2Button, &switcher.camera3,       &switcher.camera3Button,
                                             &switcher.camera4,       &switcher.camera4Button, &switcher.camera5,
                                             &switcher.camera5Button};
    std::vector<gh::SceneObject*> objects;
    for (auto* field : fields)
    {
        objects.push_back(&make("view"));
        *field = gh::Handle<gh::SceneObject>(objects.back());
    }
    // True only if both objects of the view are active and the other eight are not.
    auto activeOnly = [&](int view)
    {
        for (int i = 0; i < 10; ++i)
            if (objects[i]->activeSelf() != (i / 2 + 1 == view))
                return false;
        return true;
    };
    // The handles are filled in before this first frame, in which the starting view is chosen.
    frames(1);
    EXPECT_TRUE(activeOnly(1)) << "start selects view 1";
    void (ChangeCameras::*ops[])() = {&ChangeCameras::SetCamera1, &ChangeCameras::SetCamera2,
                                      &ChangeCameras::SetCamera3, &ChangeCameras::SetCamera4,
                                      &ChangeCameras::SetCamera5};
    // Choosing 4 twice shows that picking the current view again leaves it on; the rest moves both
    // up and down through the numbers.
    for (int view : {4, 4, 2, 5, 1, 3})
    {
        (switcher.*ops[view - 1])();
        EXPECT_TRUE(activeOnly(view)) << "view " << view;
    }
}

} // namespace
