#pragma once

#include "platform/core/SceneObject.h"

#include <any>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace gh
{

class Engine;

/// A set of scene objects loaded together. Owns its objects; dispatches the per-frame hooks of their
/// components. A scene is built dormant (possibly on a loader thread) and goes live on the main thread,
/// which wakes its active objects in creation order.
class Scene
{
public:
    Scene(Engine& engine, std::string name, int buildIndex = -1);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    [[nodiscard]] const std::string& name() const { return m_name; }
    /// Position in the build list, or -1 for a scene that is not in it.
    [[nodiscard]] int buildIndex() const { return m_buildIndex; }
    [[nodiscard]] Engine& engine() const { return *m_engine; }
    [[nodiscard]] bool live() const { return m_live; }

    /// Creates a root object. In a live scene it is active at once (its components wake as added).
    SceneObject& createObject(const std::string& name);
    [[nodiscard]] const std::vector<std::shared_ptr<SceneObject>>& objects() const { return m_objects; }
    /// The first object with this name, in creation order; only active ones unless `includeInactive`.
    [[nodiscard]] SceneObject* findObject(const std::string& name, bool includeInactive = false) const;
    /// The object with this scene-file id, or nullptr.
    [[nodiscard]] SceneObject* findByFileId(const std::string& id) const;
    /// The first running component of type T, in creation order, or nullptr.
    template <typename T> [[nodiscard]] T* findComponent(bool includeInactive = false) const
    {
        for (const auto& object : m_objects)
        {
            if (!includeInactive && !object->activeInHierarchy())
                continue;
            if (T* c = object->getComponent<T>())
                return c;
        }
        return nullptr;
    }

    /// Per-scene data owned by a subsystem (the physics world, the render settings), made on first use.
    template <typename T> T& extension()
    {
        auto& slot = m_extensions[std::type_index(typeid(T))];
        if (!slot)
            slot = std::make_shared<T>();
        return *static_cast<T*>(slot.get());
    }
    template <typename T> [[nodiscard]] T* findExtension() const
    {
        auto it = m_extensions.find(std::type_index(typeid(T)));
        return it == m_extensions.end() ? nullptr : static_cast<T*>(it->second.get());
    }
    template <typename T> void setExtension(std::shared_ptr<T> value)
    {
        m_extensions[std::type_index(typeid(T))] = std::move(value);
    }

private:
    friend class SceneObject;
    friend class Component;
    friend struct SceneAccess;

    // Lifecycle and dispatch, driven by the engine through SceneAccess (internal/SceneAccess.h).
    void goLive();
    void runStarts();
    void runFixedUpdates();
    void runUpdates();
    void runLateUpdates();
    void flushDestroyed();
    void unload();
    void moveObjectTo(SceneObject& object, Scene& target);
    [[nodiscard]] size_t updateListSize() const { return m_update.size(); }

    void registerComponent(Component& component);
    void requestDestroy(SceneObject& object);
    void requestDestroy(Component& component);
    void queueStart(Component& component) { m_startQueue.push_back(&component); }
    void destroyObjectNow(SceneObject& object);
    void flushDestroyedComponents();
    void flushDestroyedObjects();
    /// Asserts that the dispatch lists hold no destroyed component (assertion builds only).
    void checkDispatchLists() const;
    template <typename Fn> void dispatch(std::vector<Component*>& list, std::uint8_t hook, Fn&& call);

    Engine* m_engine;
    std::string m_name;
    int m_buildIndex;
    bool m_live = false;
    bool m_unloading = false;
    std::vector<std::shared_ptr<SceneObject>> m_objects;
    std::vector<Component*> m_startQueue;
    std::vector<Component*> m_update;
    std::vector<Component*> m_fixedUpdate;
    std::vector<Component*> m_lateUpdate;
    std::vector<SceneObject*> m_destroyObjects;
    std::vector<Component*> m_destroyComponents;
    bool m_listsDirty = false;
    std::unordered_map<std::type_index, std::shared_ptr<void>> m_extensions;
};

} // namespace gh
