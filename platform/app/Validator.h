#pragma once

#include <functional>
#include <string>
#include <vector>

namespace gh
{

class Engine;
class SceneFileReader;

/// Loads every scene of the build list (every field, reference and binding is checked as the scene is
/// built) and runs the game's own checks of the build list. Prints one line per scene.
class Validator
{
public:
    /// A check of the whole build list; returns "" when it holds, else what is wrong.
    using BuildListCheck = std::function<std::string(Engine&, SceneFileReader&)>;

    void addCheck(BuildListCheck check) { m_checks.push_back(std::move(check)); }
    /// Returns 0 when everything loads and holds, 2 otherwise (each problem printed on stderr).
    [[nodiscard]] int run(Engine& engine, SceneFileReader& reader) const;

private:
    std::vector<BuildListCheck> m_checks;
};

} // namespace gh
