/*
 * Steps a SceneBuild to a finished scene or an error text, either on a loader thread or in limited
 * slices on the caller's thread. Both ways go through stepBuild, which stores its result before it
 * sets m_ready, so whoever sees the flag set can read the scene or the error. Taking or abandoning
 * the scene joins the thread before the build is released.
 */
#include "platform/core/AsyncLoad.h"

#include "platform/core/Assert.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneBuild.h"
#include "platform/core/SceneSource.h"

#include <algorithm>
#include <chrono>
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
    // Destroying a std::thread that is still joinable terminates the process.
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
    const float built = m_build ? m_build->progress() : 0.0f;
    const float building = std::clamp(built, 0.0f, 1.0f) * kHeldProgress;
    // A build that reports 1 before m_ready is set would give 0.9 here; it gets the next float
    // below instead.
    return std::min(building, std::nextafter(kHeldProgress, 0.0f));
}

bool AsyncLoad::stepBuild()
{
    try
    {
        if (m_build->step())
            return true;
        m_scene = m_build->takeScene();
    }
    catch (const SceneLoadError& e)
    {
        m_error = e.what();
    }
    catch (const std::exception& e)
    {
        m_error = std::string("scene '") + m_sceneName + "': " + e.what();
    }
    // Set after a failure too: ready means the build has ended, and a failed one leaves an error
    // and no scene.
    m_ready = true;
    return false;
}

void AsyncLoad::startThread(std::unique_ptr<SceneBuild> build)
{
    m_build = std::move(build);
#if GEARHAUL_THREADS
    m_thread = std::thread(
        [this]
        {
            while (stepBuild())
            {
            }
        });
#else
    GH_ASSERT(false, "a loader thread in a build without threads: load in slices");
#endif
}

void AsyncLoad::startSlices(std::unique_ptr<SceneBuild> build)
{
    m_build = std::move(build);
    m_sliced = true;
}

void AsyncLoad::runSlice(const SliceBudget& budget)
{
    if (!m_sliced || m_ready)
        return;
    using Clock = std::chrono::steady_clock;
    const Clock::time_point end =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(budget.seconds));
    // One step runs even when the time is already used up, so each slice moves the load on. With a
    // limit of 3 steps, the loop returns after the third.
    for (int steps = 1; stepBuild(); ++steps)
        if ((budget.steps > 0 && steps >= budget.steps) || Clock::now() >= end)
            return;
}

void AsyncLoad::waitUntilBuilt()
{
    if (m_thread.joinable())
        m_thread.join();
    if (m_sliced)
        while (!m_ready && stepBuild())
        {
        }
}

std::unique_ptr<Scene> AsyncLoad::takeScene()
{
    if (m_thread.joinable())
        m_thread.join();
    m_build.reset();
    return std::move(m_scene);
}

void AsyncLoad::abandon()
{
    // Nothing cancels a running build, so this blocks until the loader thread has finished it.
    if (m_thread.joinable())
        m_thread.join();
    m_build.reset();
    m_scene.reset();
}

} // namespace gh
