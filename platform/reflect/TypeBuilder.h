#pragma once

#include "platform/reflect/FieldTraits.h"
#include "platform/reflect/TypeInfo.h"

namespace gh
{

/// Fills the TypeInfo of class C. Each class has `static void describe(TypeBuilder<C>&)` next to it:
///
///     void Light::describe(TypeBuilder<Light>& t)
///     {
///         t.field("color", &Light::color).field("intensity", &Light::intensity);
///     }
template <typename C> class TypeBuilder
{
public:
    explicit TypeBuilder(TypeInfo& info) : m_info(info) {}

    /// A field set from scene files and read by scripts.
    template <typename T> TypeBuilder& field(const char* name, T C::*member)
    {
        m_info.fields.push_back(FieldInfo{name, FieldTraits<T>::kind,
                                          [member](Component& c, const Json& j, LoadContext& ctx)
                                          { FieldTraits<T>::read(j, static_cast<C&>(c).*member, ctx); },
                                          [member](const Component& c)
                                          { return FieldTraits<T>::write(static_cast<const C&>(c).*member); }});
        return *this;
    }

    /// A field that only scripts read (a working value, never set by scenes): written as its value.
    template <typename T> TypeBuilder& readOnly(const char* name, T C::*member)
    {
        m_info.fields.push_back(FieldInfo{
            name, FieldTraits<T>::kind,
            [name = std::string(name)](Component&, const Json&, LoadContext& ctx)
            { ctx.fail("'" + name + "' is a working value and cannot be set from a scene"); },
            [member](const Component& c) { return FieldTraits<T>::write(static_cast<const C&>(c).*member); }});
        return *this;
    }

    /// A computed value that scripts read (a property): `get` returns it.
    template <typename T> TypeBuilder& property(const char* name, T (C::*getter)() const)
    {
        using V = std::remove_cvref_t<T>;
        m_info.fields.push_back(FieldInfo{name, FieldTraits<V>::kind,
                                          [name = std::string(name)](Component&, const Json&, LoadContext& ctx)
                                          { ctx.fail("'" + name + "' is read-only"); },
                                          [getter](const Component& c)
                                          { return FieldTraits<V>::write((static_cast<const C&>(c).*getter)()); }});
        return *this;
    }

    /// An operation without arguments.
    TypeBuilder& operation(const char* name, void (C::*fn)())
    {
        m_info.operations.push_back({name, false, [fn](Component& c, int) { (static_cast<C&>(c).*fn)(); }});
        return *this;
    }

    /// An operation with one integer argument.
    TypeBuilder& operation(const char* name, void (C::*fn)(int))
    {
        m_info.operations.push_back({name, true, [fn](Component& c, int arg) { (static_cast<C&>(c).*fn)(arg); }});
        return *this;
    }

    /// A process-wide static of the class.
    template <typename T> TypeBuilder& staticField(const char* name, T* value)
    {
        m_info.statics.push_back(StaticInfo{name, FieldTraits<T>::kind,
                                            [value](const Json& j)
                                            {
                                                try
                                                {
                                                    *value = j.get<T>();
                                                    return true;
                                                }
                                                catch (const std::exception&)
                                                {
                                                    return false;
                                                }
                                            },
                                            [value]() { return Json(*value); }});
        return *this;
    }

    /// A check run after a component's fields are set (a bad tuning value fails the load).
    TypeBuilder& check(std::function<void(C&, LoadContext&)> fn)
    {
        m_info.checks.push_back([fn = std::move(fn)](Component& c, LoadContext& ctx) { fn(static_cast<C&>(c), ctx); });
        return *this;
    }

    /// Copies the fields, operations and checks of a base class described earlier.
    TypeBuilder& inherit(const TypeInfo& base)
    {
        m_info.fields.insert(m_info.fields.end(), base.fields.begin(), base.fields.end());
        m_info.operations.insert(m_info.operations.end(), base.operations.begin(), base.operations.end());
        m_info.checks.insert(m_info.checks.end(), base.checks.begin(), base.checks.end());
        return *this;
    }

private:
    TypeInfo& m_info;
};

} // namespace gh
