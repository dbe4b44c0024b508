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
///
/// C is a component, or a plain value read from a file (its fields only: blocks, checks, no operations).
template <typename C> class TypeBuilder
{
public:
    /// Run after a field is set, with the value it was set from (a range, or a setting that follows).
    using AfterSet = std::function<void(C&, const Json&, LoadContext&)>;

    explicit TypeBuilder(TypeInfo& info) : m_info(info) {}

    /// A field set from scene files and read by scripts.
    template <typename T> TypeBuilder& field(const char* name, T C::*member, AfterSet after = {})
    {
        return fieldAs<FieldTraits<T>>(name, member, std::move(after));
    }

    /// A field read and written through `Traits` instead of FieldTraits<T> (a colour of 3 or 4 numbers, an
    /// enumeration written as words).
    template <typename Traits, typename T> TypeBuilder& fieldAs(const char* name, T C::*member, AfterSet after = {})
    {
        return fieldAt<Traits>(
            name, [member](C& c) -> T& { return c.*member; }, std::move(after));
    }

    /// A field at a place that `at` finds in C (a member of a member): `at` returns a reference to it.
    template <typename Traits, typename At> TypeBuilder& fieldAt(const char* name, At at, AfterSet after = {})
    {
        m_info.fields.push_back(FieldInfo{name, Traits::kind,
                                          [at, after](FieldTarget target, const Json& j, LoadContext& ctx)
                                          {
                                              C& c = target.as<C>();
                                              Traits::read(j, at(c), ctx);
                                              if (after)
                                                  after(c, j, ctx);
                                          },
                                          [at](FieldTarget target)
                                          { return Traits::write(at(const_cast<C&>(target.asConst<C>()))); }});
        return *this;
    }

    /// Marks the field described last as one that a file must give.
    TypeBuilder& required()
    {
        GH_ASSERT(!m_info.fields.empty(), "required() follows the field it marks");
        m_info.fields.back().required = true;
        return *this;
    }

    /// A block of fields written as one object (its fields are named "name.field"); `shortForm` says what
    /// a field named like the block takes instead ("" when there is none); `open` runs when the object is met.
    TypeBuilder& block(const char* name, const char* shortForm = "", std::function<void(C&)> open = {})
    {
        std::function<void(FieldTarget)> onOpen;
        if (open)
            onOpen = [open = std::move(open)](FieldTarget target) { open(target.as<C>()); };
        m_info.blocks.push_back(BlockInfo{name, shortForm, std::move(onOpen)});
        return *this;
    }

    /// A field that only scripts read (a working value, never set by scenes): written as its value.
    template <typename T> TypeBuilder& readOnly(const char* name, T C::*member)
    {
        m_info.fields.push_back(FieldInfo{
            name, FieldTraits<T>::kind,
            [name = std::string(name)](FieldTarget, const Json&, LoadContext& ctx)
            { ctx.fail("'" + name + "' is a working value and cannot be set from a scene"); },
            [member](FieldTarget target) { return FieldTraits<T>::write(target.asConst<C>().*member); }, false});
        return *this;
    }

    /// A computed value that scripts read (a property): `get` returns it.
    template <typename T> TypeBuilder& property(const char* name, T (C::*getter)() const)
    {
        using V = std::remove_cvref_t<T>;
        m_info.fields.push_back(FieldInfo{
            name, FieldTraits<V>::kind,
            [name = std::string(name)](FieldTarget, const Json&, LoadContext& ctx)
            { ctx.fail("'" + name + "' is read-only"); },
            [getter](FieldTarget target) { return FieldTraits<V>::write((target.asConst<C>().*getter)()); }, false});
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

    /// A process-wide static of the class, set from a value as a field of its type is.
    template <typename T> TypeBuilder& staticField(const char* name, T* value)
    {
        auto read = [value](const Json& j, LoadContext& ctx)
        {
            T v = *value;
            FieldTraits<T>::read(j, v, ctx);
            *value = std::move(v);
        };
        m_info.statics.push_back(StaticInfo{name, FieldTraits<T>::kind, read,
                                            [read](const Json& j)
                                            {
                                                LoadContext ctx(nullptr, "");
                                                try
                                                {
                                                    read(j, ctx);
                                                    return true;
                                                }
                                                catch (const std::exception&)
                                                {
                                                    return false;
                                                }
                                            },
                                            [value]() { return FieldTraits<T>::write(*value); }});
        return *this;
    }

    /// A check run after a value's fields are set (a bad tuning value fails the load).
    TypeBuilder& check(std::function<void(C&, LoadContext&)> fn)
    {
        m_info.checks.push_back([fn = std::move(fn)](FieldTarget target, LoadContext& ctx)
                                { fn(target.as<C>(), ctx); });
        return *this;
    }

    /// Copies the fields, operations and checks of a base class described earlier.
    TypeBuilder& inherit(const TypeInfo& base)
    {
        m_info.fields.insert(m_info.fields.end(), base.fields.begin(), base.fields.end());
        m_info.blocks.insert(m_info.blocks.end(), base.blocks.begin(), base.blocks.end());
        m_info.operations.insert(m_info.operations.end(), base.operations.begin(), base.operations.end());
        m_info.checks.insert(m_info.checks.end(), base.checks.begin(), base.checks.end());
        return *this;
    }

private:
    TypeInfo& m_info;
};

} // namespace gh
