#pragma once

#include "platform/core/Assert.h"

#include <type_traits>
#include <typeinfo>

namespace gh
{

class Component;

/// What a described field is read into or written from: a component, or a plain described value (a
/// material, the render settings of a scene, the ad settings). It only lives within one call.
class FieldTarget
{
public:
    FieldTarget(Component& component) : m_component(&component) {}
    FieldTarget(const Component& component) : m_component(&component), m_readOnly(true) {}

    /// A plain value of a described type that is not a component.
    template <typename T> [[nodiscard]] static FieldTarget value(T& value)
    {
        static_assert(!std::is_base_of_v<Component, std::remove_const_t<T>>, "components convert by themselves");
        FieldTarget target;
        target.m_value = &value;
        target.m_type = &typeid(std::remove_const_t<T>);
        target.m_readOnly = std::is_const_v<T>;
        return target;
    }

    /// The target as the described class C (C must be the class the field was described on).
    template <typename C> [[nodiscard]] C& as() const
    {
        GH_ASSERT(!m_readOnly, "a field is set on a value that is only read");
        return const_cast<C&>(asConst<C>());
    }
    template <typename C> [[nodiscard]] const C& asConst() const
    {
        if constexpr (std::is_base_of_v<Component, C>)
        {
            GH_ASSERT(m_component, "a component field is used on a plain value");
            return static_cast<const C&>(*m_component);
        }
        else
        {
            GH_ASSERT(m_value && *m_type == typeid(C), "a field is used on a value of another type");
            return *static_cast<const C*>(m_value);
        }
    }

private:
    FieldTarget() = default;

    const Component* m_component = nullptr;
    const void* m_value = nullptr;
    const std::type_info* m_type = nullptr;
    bool m_readOnly = false;
};

} // namespace gh
