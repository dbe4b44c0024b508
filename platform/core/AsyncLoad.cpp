#include "platform/core/AsyncLoad.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneSource.h"

#include <algorithm>
#include <cmath>

namespace gh
{

namespace
{
constexpr float kHeldProgress = 0.9f;
}

AsyncLoad::AsyncLoad(std::string sceneName, int buildIndex)
    : m_sceneName(std::move(sceneName)), m_buildIndex(buildIndex)
{
}

AsyncLoad::~AsyncLoad()
{
    if (m_thread.joinable())
        m_thread.join();
}

float AsyncLoad::progress() const
{
    if (m_done)
        return 1.0f;
    if (m_ready)
        return kHeldProgress;
    // While building, progress stays below the held value so that 0.9 means "built and waiting".
    const float building = std::clamp(m_buildProgress.load(), 0.0f, 1.0f) * kHeldProgress;
    return std::min(building, std::nextafter(kHeldProgress, 0.0f));
}

void AsyncLoad::startBuilding(std::function<std::unique_ptr<Scene>(const std::function<void(float)>&)> build)
{
    m_thread = std::thread(
        [this, build = std::move(build)]
        {
            try
            {
                m_scene = build([this](float p) { m_buildProgress = p; });
            }
            catch (const SceneLoadError& e)
            {
                m_error = e.what();
            }
            catch (const std::exception& e)
            {
                m_error = std::string("scene '") + m_sceneName + "': " + e.what();
            }
            m_ready = true;
        });
}

void AsyncLoad::waitUntilBuilt()
{
    if (m_thread.joinable())
        m_thread.join();
}

std::unique_ptr<Scene> AsyncLoad::takeScene()
{
    if (m_thread.joinable())
        m_thread.join();
    return std::move(m_scene);
}

} // namespace gh
