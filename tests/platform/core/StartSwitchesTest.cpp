// What a dormant scene's starts will switch on and off, told ahead by its components, decides which objects
// are active once it has started: the loading screen readies what those draw while it holds the scene.
#include "platform/core/Engine.h"
#include "platform/core/Preparable.h"
#include "platform/core/Scene.h"

#include <gtest/gtest.h>

namespace
{

// Tells the switches its start would make.
class Switcher : public gh::Component, public gh::Preparable
{
public:
    gh::Preparable::StartSwitches switches;
    void addStartSwitches(StartSwitches& out) const override
    {
        out.insert(out.end(), switches.begin(), switches.end());
    }
};

// root (on) > group (off) > leaf (on); other (on) holds the switcher; idle (off) holds one that never starts.
struct DormantTree
{
    gh::Engine engine;
    gh::Scene scene{engine, "Dormant"};
    gh::SceneObject& root = scene.createObject("root");
    gh::SceneObject& group = scene.createObject("group");
    gh::SceneObject& leaf = scene.createObject("leaf");
    gh::SceneObject& other = scene.createObject("other");
    gh::SceneObject& idle = scene.createObject("idle");
    Switcher& switcher = other.addComponent<Switcher>();
    Switcher& idleSwitcher = idle.addComponent<Switcher>();

    DormantTree()
    {
        group.setParent(&root);
        leaf.setParent(&group);
        group.setActive(false);
        idle.setActive(false);
    }
};

struct SwitchCase
{
    const char* name;
    std::vector<std::pair<const char*, bool>> switches; ///< made by the switcher that wakes
    bool leafActive;
    bool groupActive;
};

std::ostream& operator<<(std::ostream& out, const SwitchCase& c)
{
    return out << c.name;
}

class StartSwitches : public ::testing::TestWithParam<SwitchCase>
{
};

TEST_P(StartSwitches, DecideWhatIsActiveOnceStarted)
{
    DormantTree tree;
    for (const auto& [name, on] : GetParam().switches)
        tree.switcher.switches.emplace_back(tree.scene.findObject(name, true), on);
    // Switches of a component that does not wake with the scene are not made: it never starts.
    tree.idleSwitcher.switches = {{&tree.leaf, false}, {&tree.group, true}};
    const gh::Preparable::StartSwitches made = gh::Preparable::startSwitchesOf(tree.scene);
    EXPECT_EQ(made.size(), GetParam().switches.size());
    EXPECT_EQ(gh::Preparable::activeOnceStarted(tree.leaf, made), GetParam().leafActive);
    EXPECT_EQ(gh::Preparable::activeOnceStarted(tree.group, made), GetParam().groupActive);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartSwitches,
    ::testing::Values(SwitchCase{"none", {}, false, false},                             // as the file has them
                      SwitchCase{"parent_on", {{"group", true}}, true, true},           // the subtree comes with it
                      SwitchCase{"leaf_on_parent_off", {{"leaf", true}}, false, false}, // still under an off parent
                      SwitchCase{"leaf_off", {{"group", true}, {"leaf", false}}, false, true},  // one of a subtree off
                      SwitchCase{"root_off", {{"group", true}, {"root", false}}, false, false}, // above all of them
                      SwitchCase{"last_counts", {{"group", true}, {"group", false}}, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
