#pragma once

#include "platform/core/Handle.h"
#include "platform/core/SceneObject.h"
#include "platform/reflect/AssetRegistry.h"
#include "platform/reflect/LoadContext.h"

#include <array>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

namespace gh
{

/// How a field type is read from a scene file and written back (for scripts and the validator).
/// Specialise it for new field types: `static void read(const Json&, T&, LoadContext&)` (fail through the
/// context on a wrong value), `static Json write(const T&)` and `static constexpr const char* kind`.
template <typename T, typename Enable = void> struct FieldTraits;

template <> struct FieldTraits<bool>
{
    static constexpr const char* kind = "bool";
    static void read(const Json& j, bool& v, LoadContext& ctx)
    {
        if (!j.is_boolean())
            ctx.fail("expected true or false, got " + shortDump(j));
        v = j.get<bool>();
    }
    static Json write(const bool& v) { return v; }
};

template <typename T> struct FieldTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>>
{
    static constexpr const char* kind = "int";
    static void read(const Json& j, T& v, LoadContext& ctx)
    {
        if (!j.is_number_integer())
            ctx.fail("expected an integer, got " + shortDump(j));
        const auto wide = j.get<long long>();
        if (wide < static_cast<long long>(std::numeric_limits<T>::min()) ||
            wide > static_cast<long long>(std::numeric_limits<T>::max()))
            ctx.fail("integer out of range: " + shortDump(j));
        v = static_cast<T>(wide);
    }
    static Json write(const T& v) { return v; }
};

template <typename T> struct FieldTraits<T, std::enable_if_t<std::is_floating_point_v<T>>>
{
    static constexpr const char* kind = "float";
    static void read(const Json& j, T& v, LoadContext& ctx)
    {
        if (!j.is_number())
            ctx.fail("expected a number, got " + shortDump(j));
        v = j.get<T>();
    }
    static Json write(const T& v) { return v; }
};

/// Enumerations are written as their integer value.
template <typename T> struct FieldTraits<T, std::enable_if_t<std::is_enum_v<T>>>
{
    static constexpr const char* kind = "enum";
    static void read(const Json& j, T& v, LoadContext& ctx)
    {
        if (!j.is_number_integer())
            ctx.fail("expected an integer (enumeration value), got " + shortDump(j));
        v = static_cast<T>(j.get<int>());
    }
    static Json write(const T& v) { return static_cast<int>(v); }
};

template <> struct FieldTraits<std::string>
{
    static constexpr const char* kind = "text";
    static void read(const Json& j, std::string& v, LoadContext& ctx)
    {
        if (!j.is_string())
            ctx.fail("expected a text, got " + shortDump(j));
        v = j.get<std::string>();
    }
    static Json write(const std::string& v) { return v; }
};

/// Vectors are arrays of N numbers.
template <glm::length_t N> struct FieldTraits<glm::vec<N, float, glm::defaultp>>
{
    using Vec = glm::vec<N, float, glm::defaultp>;
    static constexpr const char* kind = "vector";
    static void read(const Json& j, Vec& v, LoadContext& ctx)
    {
        if (!j.is_array() || j.size() != static_cast<size_t>(N))
            ctx.fail("expected an array of " + std::to_string(N) + " numbers, got " + shortDump(j));
        for (glm::length_t i = 0; i < N; ++i)
        {
            if (!j[i].is_number())
                ctx.fail("expected an array of " + std::to_string(N) + " numbers, got " + shortDump(j));
            v[i] = j[i].get<float>();
        }
    }
    static Json write(const Vec& v)
    {
        Json out = Json::array();
        for (glm::length_t i = 0; i < N; ++i)
            out.push_back(v[i]);
        return out;
    }
};

/// A rotation is written as Euler angles in degrees [x, y, z] (applied z, then x, then y).
template <> struct FieldTraits<glm::quat>
{
    static constexpr const char* kind = "rotation";
    static void read(const Json& j, glm::quat& v, LoadContext& ctx);
    static Json write(const glm::quat& v);
};

/// A reference to a scene object: "#id", or null.
template <> struct FieldTraits<Handle<SceneObject>>
{
    static constexpr const char* kind = "object";
    static void read(const Json& j, Handle<SceneObject>& v, LoadContext& ctx)
    {
        if (j.is_null())
        {
            v.reset();
            return;
        }
        if (!j.is_string())
            ctx.fail("expected an object reference \"#id\" or null, got " + shortDump(j));
        v = Handle<SceneObject>(&ctx.object(j.get<std::string>()));
    }
    static Json write(const Handle<SceneObject>& v) { return v ? Json(v->name()) : Json(); }
};

/// A reference to a component: "#id" names the object, which must carry a component of that type.
template <typename T> struct FieldTraits<Handle<T>, std::enable_if_t<std::is_base_of_v<Component, T>>>
{
    static constexpr const char* kind = "component";
    static void read(const Json& j, Handle<T>& v, LoadContext& ctx)
    {
        if (j.is_null())
        {
            v.reset();
            return;
        }
        if (!j.is_string())
            ctx.fail("expected an object reference \"#id\" or null, got " + shortDump(j));
        SceneObject& target = ctx.object(j.get<std::string>());
        T* component = target.getComponent<T>();
        if (!component)
            ctx.fail("object " + shortDump(j) + " has no component of the field's type");
        v = Handle<T>(component);
    }
    static Json write(const Handle<T>& v) { return v ? Json(v->object().name()) : Json(); }
};

/// An asset shared by every field that names it (a material, a texture, a sound): its name, or null.
template <typename T> struct FieldTraits<std::shared_ptr<T>>
{
    static constexpr const char* kind = "asset";
    static void read(const Json& j, std::shared_ptr<T>& v, LoadContext& ctx)
    {
        if (j.is_null())
        {
            v.reset();
            return;
        }
        if (!j.is_string())
            ctx.fail("expected an asset name, got " + shortDump(j));
        std::string error;
        v = ctx.assets().template get<T>(j.get<std::string>(), &error);
        if (!v)
            ctx.fail(error);
    }
    static Json write(const std::shared_ptr<T>& v) { return v ? Json(v->assetName()) : Json(); }
};

/// A list of any readable type.
template <typename T> struct FieldTraits<std::vector<T>>
{
    static constexpr const char* kind = "list";
    static void read(const Json& j, std::vector<T>& v, LoadContext& ctx)
    {
        if (!j.is_array())
            ctx.fail("expected an array, got " + shortDump(j));
        v.clear();
        v.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i)
            FieldTraits<T>::read(j[i], v[i], ctx);
    }
    static Json write(const std::vector<T>& v)
    {
        Json out = Json::array();
        for (const auto& e : v)
            out.push_back(FieldTraits<T>::write(e));
        return out;
    }
};

/// A fixed-size array: exactly N entries.
template <typename T, size_t N> struct FieldTraits<std::array<T, N>>
{
    static constexpr const char* kind = "array";
    static void read(const Json& j, std::array<T, N>& v, LoadContext& ctx)
    {
        if (!j.is_array() || j.size() != N)
            ctx.fail("expected an array of exactly " + std::to_string(N) + " entries, got " + shortDump(j));
        for (size_t i = 0; i < N; ++i)
            FieldTraits<T>::read(j[i], v[i], ctx);
    }
    static Json write(const std::array<T, N>& v)
    {
        Json out = Json::array();
        for (const auto& e : v)
            out.push_back(FieldTraits<T>::write(e));
        return out;
    }
};

} // namespace gh
