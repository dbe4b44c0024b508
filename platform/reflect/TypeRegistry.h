#pragma once

#include "platform/reflect/TypeBuilder.h"
#include "platform/reflect/TypeInfo.h"

#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace gh
{

class Component;

/// The table of class C under `name`, filled by C::describe (if C has one). Components get a factory;
/// plain values (read from data files) and holders of statics only their fields and statics.
template <typename C> TypeInfo describeType(const std::string& name)
{
    TypeInfo info;
    info.name = name;
    if constexpr (std::is_base_of_v<Component, C>)
    {
        if constexpr (std::is_default_constructible_v<C>)
            info.create = [name]() -> std::shared_ptr<Component>
            {
                auto c = std::make_shared<C>();
                c->setTypeName(name);
                return c;
            };
        info.isInstance = [](const Component& c) { return dynamic_cast<const C*>(&c) != nullptr; };
    }
    else
    {
        info.isInstance = [](const Component&) { return false; };
    }
    if constexpr (std::is_default_constructible_v<C> && !std::is_abstract_v<C>)
        info.withDefault = [](const std::function<void(FieldTarget)>& use)
        {
            auto instance = std::make_unique<C>();
            if constexpr (std::is_base_of_v<Component, C>)
                use(*instance);
            else
                use(FieldTarget::value(*instance));
        };
    if constexpr (requires(TypeBuilder<C> & b) { C::describe(b); })
    {
        TypeBuilder<C> builder(info);
        C::describe(builder);
    }
    return info;
}

/// The table of every class that scene files, buttons and scripts can name. Each folder has one function
/// that adds its classes (registerXxxTypes(TypeRegistry&)); nothing registers itself.
class TypeRegistry
{
public:
    /// Adds class C under `name` with the table describeType<C> makes.
    template <typename C> TypeInfo& add(const std::string& name)
    {
        auto info = std::make_unique<TypeInfo>(describeType<C>(name));
        TypeInfo& ref = *info;
        m_types[name] = std::move(info);
        return ref;
    }

    /// The class registered under `name`, or nullptr.
    [[nodiscard]] const TypeInfo* find(const std::string& name) const;
    /// The most derived registered class of a component (by its type name), or nullptr.
    [[nodiscard]] const TypeInfo* typeOf(const Component& component) const;
    [[nodiscard]] std::vector<const TypeInfo*> all() const;

private:
    std::map<std::string, std::unique_ptr<TypeInfo>> m_types;
};

} // namespace gh
