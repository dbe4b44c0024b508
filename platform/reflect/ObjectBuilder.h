#pragma once

#include "platform/reflect/SceneDocument.h"

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace gh
{

class Component;
class LoadContext;
class Scene;
class SceneObject;
class TypeRegistry;

/// Builds expanded object entries into a dormant scene in steps: each object with its plain keys and its
/// components (one step an object), the hierarchy, the components attached (all of an object's first, so
/// that fields can name siblings), then each object's component fields (one step an object).
class ObjectBuilder
{
public:
    /// `types`, `scene` and `ctx` outlive the builder.
    ObjectBuilder(const TypeRegistry& types, Scene& scene, std::vector<ObjectEntry> entries, LoadContext& ctx);

    /// Does the next step; true while more remain. Throws SceneLoadError naming file, object and field.
    [[nodiscard]] bool step();
    /// Runs every step left.
    void run();
    /// 0 … 1: the share of the steps done.
    [[nodiscard]] float progress() const;

private:
    struct Built
    {
        SceneObject* object;
        std::vector<std::pair<std::shared_ptr<Component>, const Json*>> components;
    };

    void createObject(std::size_t i);
    void setParents();
    void attachComponents();
    void setFields(std::size_t i);
    [[nodiscard]] std::size_t stepCount() const { return 2 * m_entries.size() + 2; }

    const TypeRegistry& m_types;
    Scene& m_scene;
    std::vector<ObjectEntry> m_entries;
    LoadContext& m_ctx;
    std::vector<Built> m_built;
    std::size_t m_done = 0;
};

} // namespace gh
