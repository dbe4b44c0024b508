#pragma once

#include <memory>

namespace gh
{

class Scene;

/// A scene being built piece by piece, so that a load can run on a loader thread or in slices between
/// frames on the main thread with the same result.
class SceneBuild
{
public:
    virtual ~SceneBuild() = default;
    /// Does the next small piece of the build; true while more remains, false once the scene is built
    /// (a call after that does nothing). Throws SceneLoadError.
    [[nodiscard]] virtual bool step() = 0;
    /// 0 … 1: the share of the build done so far; may be read from another thread while step() runs.
    [[nodiscard]] virtual float progress() const = 0;
    /// The built, dormant scene; the build gives it up once, after step() returned false.
    [[nodiscard]] virtual std::unique_ptr<Scene> takeScene() = 0;
};

} // namespace gh
