/*
 * Switches between five views by activating one camera with its button and deactivating the other
 * four pairs. The five operations and start all go through select, which sets the state of every
 * assigned object anew, so no current view has to be stored.
 */
#include "driving/ChangeCameras.h"

#include "platform/core/SceneObject.h"
#include "platform/reflect/TypeBuilder.h"

void ChangeCameras::describe(gh::TypeBuilder<ChangeCameras>& t)
{
    t.field("camera1", &ChangeCameras::camera1)
        .field("camera1Button", &ChangeCameras::camera1Button)
        .field("camera2", &ChangeCameras::camera2)
        .field("camera2Button", &ChangeCameras::camera2Button)
        .field("camera3", &ChangeCameras::camera3)
        .field("camera3Button", &ChangeCameras::camera3Button)
        .field("camera4", &ChangeCameras::camera4)
        .field("camera4Button", &ChangeCameras::camera4Button)
        .field("camera5", &ChangeCameras::camera5)
        .field("camera5Button", &ChangeCameras::camera5Button)
        .operation("SetCamera1", &ChangeCameras::SetCamera1)
        .operation("SetCamera2", &ChangeCameras::SetCamera2)
        .operation("SetCamera3", &ChangeCameras::SetCamera3)
        .operation("SetCamera4", &ChangeCameras::SetCamera4)
        .operation("SetCamera5", &ChangeCameras::SetCamera5);
}

void ChangeCameras::start()
{
    select(1);
}

void ChangeCameras::SetCamera1()
{
    select(1);
}

void ChangeCameras::SetCamera2()
{
    select(2);
}

void ChangeCameras::SetCamera3()
{
    select(3);
}

void ChangeCameras::SetCamera4()
{
    select(4);
}

void ChangeCameras::SetCamera5()
{
    select(5);
}

void ChangeCameras::select(int view)
{
    // Camera and button of a view sit side by side, in view order; the index arithmetic below
    // depends on it.
    const gh::Handle<gh::SceneObject>* objects[] = {&camera1, &camera1Button, &camera2, &camera2Button,
                                                    &camera3, &camera3Button, &camera4, &camera4Button,
                                                    &camera5, &camera5Button};
    // Integer division maps entries 4 and 5 (camera3 and its button) to view 3. Unassigned handles
    // are skipped, and a number outside 1 … 5 would switch everything off.
    for (int i = 0; i < 10; ++i)
        if (gh::SceneObject* o = objects[i]->get())
            o->setActive(i / 2 + 1 == view);
}
