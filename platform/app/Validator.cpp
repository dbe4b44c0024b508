/*
 * Builds each scene of the build list in turn, then runs the registered checks. A thrown
 * std::exception or a returned message becomes one printed problem and the run goes on, so one
 * failure does not hide the next. The count of problems decides the result.
 */
#include "platform/app/Validator.h"

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/reflect/SceneFileReader.h"

#include <iostream>

namespace gh
{

int Validator::run(Engine& engine, SceneFileReader& reader) const
{
    int problems = 0;
    const auto& scenes = reader.buildList();
    for (size_t i = 0; i < scenes.size(); ++i)
    {
        try
        {
            auto scene = reader.build(engine, scenes[i], {});
            std::cout << "validate: " << i << " " << scenes[i] << ": " << scene->objects().size() << " objects, ok\n";
        }
        catch (const std::exception& e)
        {
            std::cerr << "validate: " << e.what() << "\n";
            ++problems;
        }
    }
    // The checks run even after scenes failed to build. One that throws counts like one that
    // returns text, as both end up in `problem`.
    for (const auto& check : m_checks)
    {
        std::string problem;
        try
        {
            problem = check(engine, reader);
        }
        catch (const std::exception& e)
        {
            problem = e.what();
        }
        if (!problem.empty())
        {
            std::cerr << "validate: " << problem << "\n";
            ++problems;
        }
    }
    if (problems == 0)
        std::cout << "validate: " << scenes.size() << " scenes, all ok\n";
    return problems == 0 ? 0 : 2;
}

} // namespace gh
