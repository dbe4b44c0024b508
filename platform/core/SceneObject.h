#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Transform.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace gh
{

class Scene;

/// An object of a scene: a name, a tag, an active flag, a place in the hierarchy, a transform and the
/// components attached to it. Created and owned by a Scene; others refer to it by Handle.
class SceneObject : public std::enable_shared_from_this<SceneObject>
{
public:
    SceneObject(Scene& scene, std::string name);
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject();

    [[nodiscard]] const std::string& name() const { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }
    [[nodiscard]] const std::string& tag() const { return m_tag; }
    void setTag(std::string tag) { m_tag = std::move(tag); }
    /// The id the object had in its scene file ("" for objects made at run time).
    [[nodiscard]] const std::string& fileId() const { return m_fileId; }
    void setFileId(std::string id) { m_fileId = std::move(id); }

    [[nodiscard]] Scene& scene() const { return *m_scene; }
    [[nodiscard]] Transform& transform() { return m_transform; }
    [[nodiscard]] const Transform& transform() const { return m_transform; }

    /// The object's own active flag.
    [[nodiscard]] bool activeSelf() const { return m_activeSelf; }
    /// Active itself and every parent active.
    [[nodiscard]] bool activeInHierarchy() const { return m_activeInHierarchy; }
    /// Activates or deactivates the object; its components wake, enable or disable as needed.
    void setActive(bool active);

    [[nodiscard]] SceneObject* parent() const { return m_parent; }
    [[nodiscard]] const std::vector<SceneObject*>& children() const { return m_children; }
    /// Moves the object under `parent` (nullptr: a root); keeps its world pose when `keepWorldPose`.
    void setParent(SceneObject* parent, bool keepWorldPose = true);
    /// A direct child with this name, or nullptr.
    [[nodiscard]] SceneObject* findChild(const std::string& name) const;
    /// A child at any depth with this name (depth-first), or nullptr.
    [[nodiscard]] SceneObject* findDescendant(const std::string& name) const;

    /// Attaches a new component of type T. On an active object it wakes (and enables) at once.
    template <typename T, typename... Args> T& addComponent(Args&&... args)
    {
        auto component = std::make_shared<T>(std::forward<Args>(args)...);
        T& ref = *component;
        attach(std::move(component));
        return ref;
    }
    /// Attaches a component made elsewhere (the scene loader); it wakes as addComponent says.
    void attach(std::shared_ptr<Component> component);

    /// The first component of type T on this object, or nullptr.
    template <typename T> [[nodiscard]] T* getComponent() const
    {
        for (const auto& c : m_components)
            if (auto* typed = dynamic_cast<T*>(c.get()); typed && !c->m_destroyRequested)
                return typed;
        return nullptr;
    }
    /// The first component of type T on this object or its descendants (active or not), or nullptr.
    template <typename T> [[nodiscard]] T* getComponentInChildren() const
    {
        if (T* own = getComponent<T>())
            return own;
        for (SceneObject* child : m_children)
            if (T* found = child->getComponentInChildren<T>())
                return found;
        return nullptr;
    }
    [[nodiscard]] const std::vector<std::shared_ptr<Component>>& components() const { return m_components; }

    /// Requests destruction of this object and its children at the end of the frame.
    void destroy();
    [[nodiscard]] bool destroyRequested() const { return m_destroyRequested; }
    /// Marks the object (a root) to survive scene loads: it moves to the persistent scene.
    void keepOnLoad() { m_keepOnLoad = true; }
    [[nodiscard]] bool keptOnLoad() const { return m_keepOnLoad; }

    /// Counts the changes to what this object and its descendants are made of: a component attached,
    /// starting or stopping to run, or marked for destruction; an object activated, deactivated, moved in
    /// the hierarchy or marked for destruction. A cache built over a subtree (the UI's drawing lists)
    /// keeps the root's count and rebuilds when it differs. Values only ever compare for equality.
    [[nodiscard]] std::uint32_t subtreeVersion() const { return m_subtreeVersion; }

    /// Calls `fn` on every running component (active and enabled) of this object, in order.
    template <typename Fn> void forEachRunning(Fn&& fn)
    {
        for (size_t i = 0; i < m_components.size(); ++i)
        {
            Component* c = m_components[i].get();
            if (c->m_running && !c->m_destroyRequested)
                fn(*c);
        }
    }

private:
    friend class Scene;
    friend class Component;

    void refreshActiveInHierarchy();
    void wakeComponents();
    /// Counts a change in this object's make-up on it and on every ancestor.
    void subtreeChanged();

    Scene* m_scene;
    std::string m_name;
    std::string m_tag = "Untagged";
    std::string m_fileId;
    Transform m_transform;
    SceneObject* m_parent = nullptr;
    std::vector<SceneObject*> m_children;
    std::vector<std::shared_ptr<Component>> m_components;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = false;
    bool m_keepOnLoad = false;
    bool m_destroyRequested = false;
    std::uint32_t m_subtreeVersion = 0;
};

/// Shows or hides the object a handle names; a missing object is left alone.
inline void setActive(const Handle<SceneObject>& object, bool active)
{
    if (SceneObject* o = object.get())
        o->setActive(active);
}

} // namespace gh
