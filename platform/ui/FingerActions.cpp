/*
 * Finds the UI system through the object's scene and engine, and reduces its answers to success or
 * failure.
 */
#include "platform/ui/FingerActions.h"

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/ui/UiSystem.h"

namespace gh
{

namespace
{
UiSystem* uiOf(SceneObject& object)
{
    return object.scene().engine().service<UiSystem>();
}
} // namespace

bool press(SceneObject& object)
{
    UiSystem* ui = uiOf(object);
    return ui && ui->pressObject(object) >= 0;
}

bool release(SceneObject& object)
{
    UiSystem* ui = uiOf(object);
    return ui && ui->releaseObject(object);
}

bool tap(SceneObject& object)
{
    // A failed press ends here, without a release.
    return press(object) && release(object);
}

} // namespace gh
