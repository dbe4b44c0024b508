// An object's subtree version changes with every change in what it and its descendants are made of, and
// only then: caches over a subtree (the UI's drawing lists) rely on both halves.
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

#include <functional>
#include <gtest/gtest.h>

namespace
{

// Overrides no hook: its mere presence, state or removal has to count as a change.
class Part : public gh::Component
{
};

// root > child > leaf, with the part on the leaf, and "other" as a root of its own. Most cases
// change the leaf, so the news has to climb two levels.
struct Tree
{
    // Members are initialised in the order they are declared, so the engine must stay above the
    // references taken from it, and the leaf above the part.
    gh::Engine engine;
    gh::SceneObject& root = engine.activeScene().createObject("root");
    gh::SceneObject& child = engine.activeScene().createObject("child");
    gh::SceneObject& leaf = engine.activeScene().createObject("leaf");
    gh::SceneObject& other = engine.activeScene().createObject("other");
    Part& part;

    Tree() : part(leaf.addComponent<Part>())
    {
        child.setParent(&root);
        leaf.setParent(&child);
    }
};

struct VersionCase
{
    const char* name;
    std::function<void(Tree&)> change;
    bool rootChanges;
};

class SubtreeVersion : public ::testing::TestWithParam<VersionCase>
{
};

TEST_P(SubtreeVersion, CountsChangesBelowTheRoot)
{
    Tree tree;
    // The new part has its first frame here, before the versions are read, so the case that runs
    // one more frame compares against a settled tree.
    tree.engine.runFrame(gh::Time::kHeadlessFrame);
    const std::uint32_t before = tree.root.subtreeVersion();
    const std::uint32_t otherBefore = tree.other.subtreeVersion();
    GetParam().change(tree);
    // Only whether the version differs is checked, not by how much, so one change may count more
    // than once.
    EXPECT_EQ(tree.root.subtreeVersion() != before, GetParam().rootChanges);
    EXPECT_EQ(tree.other.subtreeVersion(), otherBefore) << "a separate root is not touched";
}

// The case names become test names, for which GoogleTest takes only letters, digits and
// underscores, each name once.
INSTANTIATE_TEST_SUITE_P(
    Changes, SubtreeVersion,
    ::testing::Values(VersionCase{"component_attached", [](Tree& t) { t.leaf.addComponent<Part>(); }, true},
                      VersionCase{"component_disabled", [](Tree& t) { t.part.setEnabled(false); }, true},
                      VersionCase{"component_destroyed", [](Tree& t) { t.part.destroy(); }, true},
                      VersionCase{"object_deactivated", [](Tree& t) { t.leaf.setActive(false); }, true},
                      VersionCase{"object_destroyed", [](Tree& t) { t.leaf.destroy(); }, true},
                      VersionCase{"object_moved_out", [](Tree& t) { t.leaf.setParent(nullptr); }, true},
                      VersionCase{"object_made_and_moved_in",
                                  [](Tree& t) { t.engine.activeScene().createObject("new").setParent(&t.leaf); }, true},
                      VersionCase{"an_unchanged_flag_set_again", [](Tree& t) { t.part.setEnabled(true); }, false},
                      VersionCase{"a_frame_with_nothing_changed",
                                  [](Tree& t) { t.engine.runFrame(gh::Time::kHeadlessFrame); }, false},
                      VersionCase{"the_transform_moved",
                                  [](Tree& t) {
                                      // Movement is counted by the transform's own version, so a
                                      // cache keyed on the subtree version is not told of it.
                                      t.leaf.transform().setPosition({1, 2, 3});
                                  },
                                  false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
