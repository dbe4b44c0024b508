#pragma once

#include "platform/core/SceneBuild.h"

#include <atomic>
#include <cstddef>
#include <memory>
#include <vector>

namespace gh
{

class Preparable;

/// What an asynchronous load does before its scene waits for activation: a source's build, then the work
/// the scene's Preparable components can do ahead (see Preparable), one component per step, in the order
/// Preparable::prepareScene runs them.
class PreparedSceneBuild : public SceneBuild
{
public:
    /// Share of the progress that building the scene takes; preparing it takes the rest.
    static constexpr float kBuildShare = 0.6f;

    explicit PreparedSceneBuild(std::unique_ptr<SceneBuild> build);

    [[nodiscard]] bool step() override;
    [[nodiscard]] float progress() const override;
    [[nodiscard]] std::unique_ptr<Scene> takeScene() override { return std::move(m_scene); }

private:
    /// The source's last step is done: take its scene and find what it can prepare.
    bool finishBuilding();

    std::unique_ptr<SceneBuild> m_build;
    std::unique_ptr<Scene> m_scene;
    std::vector<Preparable*> m_preparables;
    std::size_t m_prepared = 0; ///< steps of preparing done: prepare() of each, then prepareStart() of each
    std::atomic<bool> m_built{false};
    std::atomic<float> m_preparedShare{0.0f};
};

} // namespace gh
