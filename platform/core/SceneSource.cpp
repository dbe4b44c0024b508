#include "platform/core/SceneSource.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneBuild.h"

#include <atomic>

namespace gh
{

namespace
{
/// A build in one step: the source's build().
class WholeSceneBuild : public SceneBuild
{
public:
    WholeSceneBuild(SceneSource& source, Engine& engine, std::string name)
        : m_source(source), m_engine(engine), m_name(std::move(name))
    {
    }

    bool step() override
    {
        if (!m_built)
        {
            m_built = true;
            m_scene = m_source.build(m_engine, m_name, [this](float p) { m_progress = p; });
            m_progress = 1.0f;
        }
        return false;
    }
    float progress() const override { return m_progress.load(); }
    std::unique_ptr<Scene> takeScene() override { return std::move(m_scene); }

private:
    SceneSource& m_source;
    Engine& m_engine;
    std::string m_name;
    std::unique_ptr<Scene> m_scene;
    std::atomic<float> m_progress{0.0f};
    bool m_built = false;
};
} // namespace

std::unique_ptr<SceneBuild> SceneSource::beginBuild(Engine& engine, const std::string& name)
{
    return std::make_unique<WholeSceneBuild>(*this, engine, name);
}

} // namespace gh
