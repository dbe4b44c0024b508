/*
 * Changes the shadow quality and the main camera once at start, skipping either step when its
 * service or camera is absent.
 */
#include "driving/ShadowScript.h"

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/QualitySettings.h"

namespace
{
constexpr float kFarClip = 42.0f;
}

void ShadowScript::start()
{
    if (auto* quality = engine().service<gh::QualitySettings>())
        quality->setShadows(gh::ShadowQuality::Disable);
    if (gh::Camera* camera = gh::Camera::main(engine()))
        camera->farClipPlane = kFarClip;
}
