/*
 * Owns its objects through shared pointers, while the start queue, the three hook lists and the
 * destruction queues hold raw pointers into them. Waking registers a component, its start runs
 * from the queue, and dispatch then calls its hooks while it is running. Destruction has two
 * stages: a request only marks and queues, and flushDestroyed later runs the callbacks and clears
 * the lists before the memory goes. Code that removes an object or component must therefore purge
 * these lists too.
 */
#include "platform/core/Scene.h"

#include "platform/core/Assert.h"

#include <algorithm>

namespace gh
{

Scene::Scene(Engine& engine, std::string name, int buildIndex)
    : m_engine(&engine), m_name(std::move(name)), m_buildIndex(buildIndex)
{
}

Scene::~Scene()
{
    // A scene that was already unloaded has empty containers by now, so no callback runs a second
    // time.
    unload();
}

SceneObject& Scene::createObject(const std::string& name)
{
    GH_ASSERT(!m_unloading, "object created in a scene that is unloading: create it in another scene");
    auto object = std::make_shared<SceneObject>(*this, name);
    // The reference is taken before the move, which leaves the local pointer empty.
    SceneObject& ref = *object;
    m_objects.push_back(std::move(object));
    ref.refreshActiveInHierarchy();
    return ref;
}

SceneObject* Scene::findObject(const std::string& name, bool includeInactive) const
{
    for (const auto& object : m_objects)
        if (object->name() == name && !object->destroyRequested() && (includeInactive || object->activeInHierarchy()))
            return object.get();
    return nullptr;
}

SceneObject* Scene::findByFileId(const std::string& id) const
{
    // Unlike findObject, this also returns inactive objects and those already marked for
    // destruction.
    for (const auto& object : m_objects)
        if (object->fileId() == id)
            return object.get();
    return nullptr;
}

void Scene::goLive()
{
    if (m_live)
        return;
    m_live = true;
    // First the active flags of the whole hierarchy, without waking, so that every hook already sees the
    // final hierarchy; then wake in creation order.
    std::vector<SceneObject*> order;
    // The hooks run below may create objects, which can reallocate m_objects, so the loops use a
    // copy of the pointers. Requested destructions are only queued, so they leave these pointers
    // valid.
    order.reserve(m_objects.size());
    for (const auto& object : m_objects)
        order.push_back(object.get());
    for (SceneObject* object : order)
    {
        const SceneObject* p = object->m_parent;
        bool active = object->m_activeSelf;
        // The walk stops at the first inactive ancestor, as one is enough to make the object
        // inactive.
        for (; p && active; p = p->m_parent)
            active = p->m_activeSelf;
        object->m_activeInHierarchy = active;
    }
    for (size_t i = 0; i < order.size(); ++i)
        if (order[i]->m_activeInHierarchy && !order[i]->m_destroyRequested)
            order[i]->wakeComponents();
}

void Scene::registerComponent(Component& component)
{
    GH_ASSERT(!m_unloading, "component woken in a scene that is unloading: wake it in another scene");
    // A component enters all three lists whatever hooks it has. Dispatch notices the entries
    // without the matching hook and flushDestroyed removes them.
    m_update.push_back(&component);
    m_fixedUpdate.push_back(&component);
    m_lateUpdate.push_back(&component);
}

void Scene::runStarts()
{
    // Components that a start activates join the queue and start in the same pass.
    for (size_t i = 0; i < m_startQueue.size(); ++i)
    {
        // Read by index on each turn, because a start that queues another component may reallocate
        // the vector.
        Component* c = m_startQueue[i];
        // The started flag makes a component that was queued twice start only once.
        if (c->m_started || !c->m_running || c->m_destroyRequested)
            continue;
        // Set before the call, so that code reached from start() already sees the component as
        // started.
        c->m_started = true;
        c->start();
    }
    m_startQueue.clear();
}

template <typename Fn> void Scene::dispatch(std::vector<Component*>& list, std::uint8_t hook, Fn&& call)
{
    // Components registered during the pass wait for the next one.
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i)
    {
        Component* c = list[i];
        GH_ASSERT(c->m_object && c->m_object->m_scene == this, "a dispatch list holds a component of another scene");
        if (!(c->m_hooks & hook))
        {
            // The entry is only flagged here, since erasing it would shift the rest of the list
            // under the loop index.
            m_listsDirty = true;
            continue;
        }
        if (c->m_running && c->m_started && !c->m_destroyRequested)
            call(*c);
    }
}

void Scene::runFixedUpdates()
{
    dispatch(m_fixedUpdate, Component::kFixedUpdateHook, [](Component& c) { c.fixedUpdate(); });
}

void Scene::runUpdates()
{
    dispatch(m_update, Component::kUpdateHook, [](Component& c) { c.update(); });
}

void Scene::runLateUpdates()
{
    dispatch(m_lateUpdate, Component::kLateUpdateHook, [](Component& c) { c.lateUpdate(); });
}

void Scene::requestDestroy(SceneObject& object)
{
    if (object.m_destroyRequested)
        return;
    // Marked before the children are visited, so that each child finds its parent marked and
    // leaves itself out of the queue.
    object.m_destroyRequested = true;
    object.subtreeChanged();
    for (auto& c : object.m_components)
        c->m_destroyRequested = true;
    for (SceneObject* child : object.m_children)
        requestDestroy(*child);
    // Only the top of a destroyed subtree is queued, and destroyObjectNow reaches the rest through
    // it. A child requested earlier on its own stands ahead of its parent and is unlinked from it
    // before the parent's turn.
    if (!object.m_parent || !object.m_parent->m_destroyRequested)
        m_destroyObjects.push_back(&object);
}

void Scene::requestDestroy(Component& component)
{
    component.m_destroyRequested = true;
    component.object().subtreeChanged();
    m_destroyComponents.push_back(&component);
}

// Each child removes itself from this object's child list during the recursive call, which is what
// ends the loop below. A component gets onDisable only if it is running and onDestroy only if it
// has woken.
void Scene::destroyObjectNow(SceneObject& object)
{
    // Children first, so a parent's onDestroy sees its children gone.
    while (!object.m_children.empty())
        destroyObjectNow(*object.m_children.back());
    for (auto& c : object.m_components)
    {
        if (c->m_running)
        {
            c->m_running = false;
            c->onDisable();
        }
        if (c->m_awake)
            c->onDestroy();
    }
    if (object.m_parent)
        std::erase(object.m_parent->m_children, &object);
    object.m_parent = nullptr;
    m_listsDirty = true;
    auto it = std::find_if(m_objects.begin(), m_objects.end(), [&](const auto& p) { return p.get() == &object; });
    if (it != m_objects.end())
    {
        // Keep the object alive until its components have been dropped from the dispatch lists.
        auto keep = std::move(*it);
        m_objects.erase(it);
        std::erase_if(m_startQueue, [&](Component* c) { return &c->object() == &object; });
        auto gone = [&](Component* c) { return &c->object() == &object; };
        std::erase_if(m_update, gone);
        std::erase_if(m_fixedUpdate, gone);
        std::erase_if(m_lateUpdate, gone);
    }
}

void Scene::flushDestroyedComponents()
{
    while (!m_destroyComponents.empty())
    {
        // The queue is moved out first, so that requests made by the callbacks land in a fresh
        // queue and not in the one being walked. The outer loop then picks them up.
        auto pending = std::move(m_destroyComponents);
        m_destroyComponents.clear();
        for (Component* c : pending)
        {
            SceneObject& owner = c->object();
            if (owner.m_destroyRequested)
                continue; // goes with its object below
            if (c->m_running)
            {
                c->m_running = false;
                c->onDisable();
            }
            if (c->m_awake)
                c->onDestroy();
            auto is = [&](Component* x) { return x == c; };
            std::erase_if(m_update, is);
            std::erase_if(m_fixedUpdate, is);
            std::erase_if(m_lateUpdate, is);
            std::erase_if(m_startQueue, is);
            // Dropping the owner's pointer can free the component, so this comes after its
            // callbacks and after the lists have let go of it.
            std::erase_if(owner.m_components, [&](const auto& p) { return p.get() == c; });
        }
    }
}

void Scene::flushDestroyedObjects()
{
    while (!m_destroyObjects.empty())
    {
        auto pending = std::move(m_destroyObjects);
        m_destroyObjects.clear();
        for (SceneObject* object : pending)
            destroyObjectNow(*object);
    }
}

void Scene::flushDestroyed()
{
    // An onDestroy may destroy more components or objects: flush until both queues stay empty.
    while (!m_destroyComponents.empty() || !m_destroyObjects.empty())
    {
        // Components go first: a queued component whose object is also marked is skipped while its
        // owner still exists. In the opposite order the queue would point at a component already
        // freed with its object.
        flushDestroyedComponents();
        flushDestroyedObjects();
    }
    if (m_listsDirty)
    {
        m_listsDirty = false;
        std::erase_if(m_update, [](Component* c) { return !(c->m_hooks & Component::kUpdateHook); });
        std::erase_if(m_fixedUpdate, [](Component* c) { return !(c->m_hooks & Component::kFixedUpdateHook); });
        std::erase_if(m_lateUpdate, [](Component* c) { return !(c->m_hooks & Component::kLateUpdateHook); });
    }
    checkDispatchLists();
}

void Scene::checkDispatchLists() const
{
#if GEARHAUL_ASSERTS
    // After the destructions of a frame no list may keep a destroyed component: it would be called next frame.
    for (const auto* list : {&m_startQueue, &m_update, &m_fixedUpdate, &m_lateUpdate})
        for (const Component* c : *list)
            GH_ASSERT(!c->m_destroyRequested, "a dispatch list keeps a destroyed component after the frame's end");
#endif
}

void Scene::unload()
{
    if (m_unloading)
        return;
    // While this is set, a nested unload returns at once, and the assertions reject new objects
    // and newly woken components.
    m_unloading = true;
    // Two separate passes, so that the running components of the whole scene are disabled before
    // the first onDestroy is called.
    for (const auto& object : m_objects)
        for (auto& c : object->m_components)
            if (c->m_running)
            {
                c->m_running = false;
                c->onDisable();
            }
    for (const auto& object : m_objects)
        for (auto& c : object->m_components)
            if (c->m_awake)
            {
                c->m_awake = false;
                c->onDestroy();
            }
    m_startQueue.clear();
    m_update.clear();
    m_fixedUpdate.clear();
    m_lateUpdate.clear();
    m_destroyObjects.clear();
    m_destroyComponents.clear();
    // Children hold raw pointers to parents; drop the links before the objects.
    for (const auto& object : m_objects)
    {
        object->m_parent = nullptr;
        object->m_children.clear();
    }
    m_objects.clear();
    // Extensions are released after the objects, so per-scene data such as a physics world is
    // still there while components are being destroyed.
    m_extensions.clear();
    m_live = false;
    m_unloading = false;
}

void Scene::moveObjectTo(SceneObject& object, Scene& target)
{
    if (&target == this)
        return;
    // The list grows while it is walked, so parents come before their children: A with children B
    // and C, and D under B, gives A, B, C, D. The objects join the target in that order.
    std::vector<SceneObject*> subtree{&object};
    for (size_t i = 0; i < subtree.size(); ++i)
        for (SceneObject* child : subtree[i]->m_children)
            subtree.push_back(child);
    for (SceneObject* o : subtree)
    {
        auto it = std::find_if(m_objects.begin(), m_objects.end(), [&](const auto& p) { return p.get() == o; });
        if (it == m_objects.end())
            continue;
        target.m_objects.push_back(std::move(*it));
        m_objects.erase(it);
        o->m_scene = &target;
        for (auto& c : o->m_components)
        {
            Component* raw = c.get();
            auto is = [&](Component* x) { return x == raw; };
            // The counts are added, not joined with ||, because all three erasures must run and ||
            // would stop at the first that removed something.
            const bool registered =
                std::erase_if(m_update, is) + std::erase_if(m_fixedUpdate, is) + std::erase_if(m_lateUpdate, is) > 0;
            if (registered || raw->m_awake)
                target.registerComponent(*raw);
            // A start still pending moves along, so it runs in the target's next pass and not in
            // the scene the object has left.
            if (std::erase_if(m_startQueue, is) > 0)
                target.queueStart(*raw);
        }
    }
    // Objects from a dormant scene come alive (and wake) in a live one.
    object.refreshActiveInHierarchy();
}

} // namespace gh
