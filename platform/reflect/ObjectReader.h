#pragma once

#include "platform/reflect/FieldTarget.h"
#include "platform/reflect/LoadContext.h"

#include <string>

namespace gh
{

struct TypeInfo;

/// Reads a JSON object into a described value through its type table: every key must name a field or a
/// block of the type ("comment" is free), fields are set in the order the type describes them (so that a
/// setting may follow an earlier one), required fields must be there, and the type's checks run last.
/// Errors fail through the context, the field named "PREFIX" + its name ("render.fog.end").
class ObjectReader
{
public:
    /// `prefix` goes before every field name in messages; `unknown` is what a key of no field is called.
    ObjectReader(const TypeInfo& type, std::string prefix = "", std::string unknown = "unknown field")
        : m_type(type), m_prefix(std::move(prefix)), m_unknown(std::move(unknown))
    {
    }

    /// Sets the fields of `target` from `object` (a JSON object, else a failure naming the prefix).
    void read(const Json& object, FieldTarget target, LoadContext& ctx) const;
    /// As read, for a reader that reports instead of throwing: false, with the one-line message in `error`,
    /// when the object does not read.
    [[nodiscard]] bool tryRead(const Json& object, FieldTarget target, LoadContext& ctx, std::string& error) const;

private:
    // Reads the keys of one level: "" for the top, "fog." for the block fog.
    void readLevel(const Json& object, const std::string& path, FieldTarget target, LoadContext& ctx) const;
    void readBlock(const Json& value, const std::string& name, FieldTarget target, LoadContext& ctx) const;
    [[nodiscard]] std::string label(const std::string& name) const;

    const TypeInfo& m_type;
    std::string m_prefix;
    std::string m_unknown;
};

} // namespace gh
