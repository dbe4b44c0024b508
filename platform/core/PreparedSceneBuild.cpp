/*
 * Wraps another build and adds two preparing passes over the finished scene, each call to step
 * doing one piece and returning whether more remains. Progress is read from atomics, the source's
 * part filling the first 0.6 and the preparing the rest.
 */
#include "platform/core/PreparedSceneBuild.h"

#include "platform/core/Preparable.h"
#include "platform/core/Scene.h"

namespace gh
{

PreparedSceneBuild::PreparedSceneBuild(std::unique_ptr<SceneBuild> build) : m_build(std::move(build))
{
}

bool PreparedSceneBuild::step()
{
    // The call in which the source reports no more steps goes straight on to finishBuilding, whose
    // result tells whether preparing follows.
    if (!m_built)
        return m_build->step() || finishBuilding();
    const std::size_t count = m_preparables.size();
    if (m_prepared >= 2 * count)
        return false;
    // With 2 components, steps 0 and 1 call prepare() and steps 2 and 3 call prepareStart().
    if (m_prepared < count)
        m_preparables[m_prepared]->prepare();
    else
        m_preparables[m_prepared - count]->prepareStart();
    ++m_prepared;
    m_preparedShare = static_cast<float>(m_prepared) / static_cast<float>(2 * count);
    return m_prepared < 2 * count;
}

bool PreparedSceneBuild::finishBuilding()
{
    m_scene = m_build->takeScene();
    if (m_scene)
        m_preparables = Preparable::preparablesOf(*m_scene);
    // Without a scene or anything to prepare, no later step would raise the share, and progress
    // would stay at 0.6.
    if (m_preparables.empty())
        m_preparedShare = 1.0f;
    // Set last, so that progress() switches to the preparing share only once that share is valid.
    m_built = true;
    return !m_preparables.empty();
}

float PreparedSceneBuild::progress() const
{
    if (!m_built)
        return m_build->progress() * kBuildShare;
    return kBuildShare + m_preparedShare.load() * (1.0f - kBuildShare);
}

} // namespace gh
