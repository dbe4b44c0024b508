#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/reflect/TypeBuilderFwd.h"

/// Lets the player choose one of five views: exactly one camera and its companion button are active.
class ChangeCameras : public gh::Component
{
public:
    static void describe(gh::TypeBuilder<ChangeCameras>& t);
    void start() override;

    void SetCamera1();
    void SetCamera2();
    void SetCamera3();
    void SetCamera4();
    void SetCamera5();

    gh::Handle<gh::SceneObject> camera1;
    gh::Handle<gh::SceneObject> camera1Button;
    gh::Handle<gh::SceneObject> camera2;
    gh::Handle<gh::SceneObject> camera2Button;
    gh::Handle<gh::SceneObject> camera3;
    gh::Handle<gh::SceneObject> camera3Button;
    gh::Handle<gh::SceneObject> camera4;
    gh::Handle<gh::SceneObject> camera4Button;
    gh::Handle<gh::SceneObject> camera5;
    gh::Handle<gh::SceneObject> camera5Button;

private:
    /// Visits the ten objects in field order, activating view `view` (1 … 5) and its button only.
    void select(int view);
};
