#pragma once

#include "platform/reflect/FieldTraits.h"

#include <initializer_list>
#include <string>
#include <utility>

namespace gh
{

/// Reads an enumeration written in scene files as one of a few names ("left", "center" …).
template <typename E>
void readNamedEnum(const Json& j, E& v, LoadContext& ctx, std::initializer_list<std::pair<const char*, E>> names)
{
    std::string choices;
    for (const auto& [name, value] : names)
    {
        if (j.is_string() && j.get<std::string>() == name)
        {
            v = value;
            return;
        }
        choices += choices.empty() ? std::string("\"") + name + "\"" : std::string(", \"") + name + "\"";
    }
    ctx.fail("expected one of " + choices + ", got " + shortDump(j));
}

/// The scene-file name of an enumeration value.
template <typename E> Json writeNamedEnum(E v, std::initializer_list<std::pair<const char*, E>> names)
{
    for (const auto& [name, value] : names)
        if (value == v)
            return name;
    return static_cast<int>(v);
}

} // namespace gh
