#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace gh
{

class Scene;
class SceneObject;

/// A component whose waking work is mostly pure computation (height grids, merged meshes) that can be done
/// ahead (on the loader thread, or in slices between frames) while its scene is still dormant, so that
/// waking on the main thread only hands over what was made. prepare() may touch nothing but its own scene
/// and thread-safe asset caches; it records what its work was made from (places, other objects' data; its
/// own fields are taken as loaded), and awake() uses the work only when that is unchanged, otherwise it
/// does the work itself, as a scene loaded at once does.
class Preparable
{
public:
    /// Objects a start switches on (true) or off (false), each with its subtree.
    using StartSwitches = std::vector<std::pair<const SceneObject*, bool>>;

    virtual ~Preparable() = default;
    /// Does the work of awake ahead; runs on the loader thread (or between frames), in the order in which the scene's
    /// objects wake.
    virtual void prepare() {}
    /// Does the work of start ahead, once every component of the scene has prepared what it makes on waking.
    virtual void prepareStart() {}
    /// Adds the objects this component's start() will switch on or off, as far as that is known while the
    /// scene is dormant, so that what they draw can be readied before the scene goes live.
    virtual void addStartSwitches(StartSwitches& /*out*/) const {}

    /// Calls prepare() on every Preparable component of the dormant `scene`, objects in creation order and
    /// each object's components in order (the order goLive wakes them in), then prepareStart() in the same
    /// order; `progress` gets 0 … 1.
    static void prepareScene(Scene& scene, const std::function<void(float)>& progress);
    /// The Preparable components of the dormant `scene` in the order prepareScene runs them.
    [[nodiscard]] static std::vector<Preparable*> preparablesOf(Scene& scene);
    /// True when `object` is active in the hierarchy once its dormant scene goes live (it wakes then).
    [[nodiscard]] static bool wakesWithScene(const SceneObject& object);
    /// What the components of the dormant `scene` that wake with it will switch at start (addStartSwitches).
    [[nodiscard]] static StartSwitches startSwitchesOf(Scene& scene);
    /// True when `object` is active in the hierarchy once its dormant scene has gone live and the starts
    /// have made `switches` (the last switch of an object counts).
    [[nodiscard]] static bool activeOnceStarted(const SceneObject& object, const StartSwitches& switches);
};

} // namespace gh
