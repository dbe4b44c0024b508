#pragma once

#include "platform/core/SceneBuild.h"
#include "platform/reflect/LoadContext.h"

#include <atomic>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace gh
{

class Engine;
class ObjectBuilder;
class SceneFileReader;

/// One scene file built in steps: reading and expanding the file, each step of its objects (see
/// ObjectBuilder), then its sections. Errors name the file, the object and the field.
class SceneFileBuild : public SceneBuild
{
public:
    /// Builds the scene `name` of the asset folder; the file is read in the first step. `reader` and
    /// `engine` outlive the build.
    SceneFileBuild(SceneFileReader& reader, Engine& engine, std::string name);
    /// Builds a document already in memory, which outlives the build; `file` names it in messages.
    SceneFileBuild(SceneFileReader& reader, Engine& engine, const Json& document, std::string file);
    ~SceneFileBuild() override;

    [[nodiscard]] bool step() override;
    [[nodiscard]] float progress() const override;
    [[nodiscard]] std::unique_ptr<Scene> takeScene() override;

private:
    /// Share of the progress taken by reading the file; its objects take the rest but for the sections.
    static constexpr float kReadShare = 0.1f;

    void readFile();
    void begin();
    void readSections();

    SceneFileReader& m_reader;
    Engine& m_engine;
    std::string m_name;
    std::string m_file;
    Json m_read;
    const Json* m_document = nullptr;
    std::unique_ptr<Scene> m_scene;
    std::unique_ptr<LoadContext> m_ctx;
    std::unique_ptr<ObjectBuilder> m_objects;
    std::atomic<float> m_progress{0.0f};
    bool m_done = false;
};

} // namespace gh
