#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/internal/SceneAccess.h"

#include <functional>
#include <gtest/gtest.h>

namespace
{

class Plain : public gh::Component
{
};

// Creates an object from onDestroy, as a careless effect spawner would while its scene unloads.
class SpawnOnDestroy : public gh::Component
{
public:
    void onDestroy() override { scene().createObject("debris"); }
};

struct Violation
{
    const char* name;
    std::function<void()> act;
    const char* message; ///< what the assertion says (a regular expression)
};

// Each row breaks one invariant of the engine's own code; the assertion names it and the game stops there.
TEST(Invariants, AViolationStopsWithItsMessage)
{
#if !GEARHAUL_ASSERTS
    GTEST_SKIP() << "invariant checks are compiled out of this build";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const Violation rows[] = {
        {"missing handle", [] { (void)gh::Handle<Plain>()->enabled(); }, "dereferenced a missing handle"},
        {"destroyed target",
         []
         {
             gh::Engine engine;
             auto& o = engine.activeScene().createObject("o");
             gh::Handle<Plain> h(&o.addComponent<Plain>());
             o.destroy();
             engine.runFrame(1.0f / 60.0f);
             (void)h->enabled(); // gone with its object at the frame's end
         },
         "dereferenced a missing handle"},
        {"component before attach",
         []
         {
             Plain loose;
             (void)loose.transform();
         },
         "component used before it is attached"},
        {"object made while unloading",
         []
         {
             gh::Engine engine;
             engine.activeScene().createObject("o").addComponent<SpawnOnDestroy>();
             gh::SceneAccess::unload(engine.activeScene());
         },
         "object created in a scene that is unloading"},
    };
    for (const Violation& row : rows)
    {
        SCOPED_TRACE(row.name);
        EXPECT_DEATH(row.act(), row.message);
    }
}

} // namespace
