#include "platform/core/SceneObject.h"

#include "platform/core/Scene.h"

#include <algorithm>

namespace gh
{

SceneObject::SceneObject(Scene& scene, std::string name) : m_scene(&scene), m_name(std::move(name)), m_transform(*this)
{
}

SceneObject::~SceneObject() = default;

void SceneObject::setActive(bool active)
{
    if (m_activeSelf == active)
        return;
    m_activeSelf = active;
    refreshActiveInHierarchy();
}

void SceneObject::refreshActiveInHierarchy()
{
    const bool should = m_activeSelf && m_scene->live() && (!m_parent || m_parent->m_activeInHierarchy);
    if (should == m_activeInHierarchy)
        return;
    m_activeInHierarchy = should;
    subtreeChanged();
    if (should)
        wakeComponents();
    else
        for (size_t i = 0; i < m_components.size(); ++i)
            m_components[i]->refreshRunning();
    // Children follow; a child list changed by a hook is re-read by index.
    for (size_t i = 0; i < m_children.size(); ++i)
        m_children[i]->refreshActiveInHierarchy();
}

void SceneObject::wakeComponents()
{
    for (size_t i = 0; i < m_components.size() && m_activeInHierarchy; ++i)
    {
        Component* c = m_components[i].get();
        if (c->m_destroyRequested)
            continue;
        if (!c->m_awake)
        {
            c->m_awake = true;
            m_scene->registerComponent(*c);
            c->awake();
        }
        c->refreshRunning();
    }
}

void SceneObject::attach(std::shared_ptr<Component> component)
{
    GH_ASSERT(component && !component->m_object, "a component belongs to one object");
    component->m_object = this;
    Component* c = component.get();
    m_components.push_back(std::move(component));
    subtreeChanged();
    if (m_activeInHierarchy)
    {
        c->m_awake = true;
        m_scene->registerComponent(*c);
        c->awake();
        c->refreshRunning();
    }
}

void SceneObject::setParent(SceneObject* parent, bool keepWorldPose)
{
    if (parent == m_parent || parent == this)
        return;
    for (const SceneObject* p = parent; p; p = p->m_parent)
        GH_ASSERT(p != this, "an object cannot become its own descendant");
    GH_ASSERT(!parent || &parent->scene() == m_scene, "parent and child share a scene: move the child first");
    const glm::vec3 worldPosition = m_transform.position();
    const glm::quat worldRotation = m_transform.rotation();
    if (m_parent)
    {
        m_parent->subtreeChanged();
        std::erase(m_parent->m_children, this);
    }
    m_parent = parent;
    if (parent)
        parent->m_children.push_back(this);
    subtreeChanged();
    m_transform.parentChanged();
    if (keepWorldPose)
    {
        m_transform.setPosition(worldPosition);
        m_transform.setRotation(worldRotation);
    }
    refreshActiveInHierarchy();
}

void SceneObject::subtreeChanged()
{
    for (SceneObject* o = this; o; o = o->m_parent)
        ++o->m_subtreeVersion;
}

SceneObject* SceneObject::findChild(const std::string& name) const
{
    for (SceneObject* child : m_children)
        if (child->m_name == name)
            return child;
    return nullptr;
}

SceneObject* SceneObject::findDescendant(const std::string& name) const
{
    for (SceneObject* child : m_children)
    {
        if (child->m_name == name)
            return child;
        if (SceneObject* found = child->findDescendant(name))
            return found;
    }
    return nullptr;
}

void SceneObject::destroy()
{
    if (m_destroyRequested)
        return;
    m_scene->requestDestroy(*this);
}

} // namespace gh
