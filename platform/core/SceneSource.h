#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace gh
{

class Engine;
class Scene;
class SceneBuild;

/// A scene could not be loaded: the message names the file, the object and the field.
class SceneLoadError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// Where scenes come from: the build list and a way to build a scene by name. The scene-file reader
/// implements it; tests give their own. build() may run on a loader thread: it must touch nothing but
/// the scene it makes (and thread-safe asset caches).
class SceneSource
{
public:
    virtual ~SceneSource() = default;
    /// The name of the scene at `buildIndex`, or "" when the build list has no such index.
    [[nodiscard]] virtual std::string sceneAt(int buildIndex) const = 0;
    /// The build index of `name`, or -1.
    [[nodiscard]] virtual int indexOf(const std::string& name) const = 0;
    /// Builds the scene dormant; calls `progress` with 0 … 1 as it goes. Throws SceneLoadError.
    [[nodiscard]] virtual std::unique_ptr<Scene> build(Engine& engine, const std::string& name,
                                                       const std::function<void(float)>& progress) = 0;
    /// Starts building the scene dormant in small steps (see SceneBuild). The default builds it whole in
    /// the first step; a source whose scenes are large overrides it. The same rules as build() hold.
    [[nodiscard]] virtual std::unique_ptr<SceneBuild> beginBuild(Engine& engine, const std::string& name);
};

} // namespace gh
