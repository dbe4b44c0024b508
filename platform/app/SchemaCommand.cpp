/*
 * Builds a plain-text reference of registered types and prints it for one type or for the whole
 * registry. runSchemaCommand picks the types; schemaText writes a heading for each, then a section
 * only for those member lists that are not empty. Field defaults come from a default-made
 * instance: its values are gathered once per type as JSON and looked up by name while the field
 * lines are written.
 */
#include "platform/app/SchemaCommand.h"

#include "platform/reflect/TypeRegistry.h"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <ostream>

namespace gh
{

namespace
{
// A value as JSON with its numbers cut to 6 significant digits, also inside arrays and objects (floats
// widened to double print long).
std::string show(const Json& value)
{
    if (value.is_number_float())
    {
        char text[32];
        // For example, a float 0.1 widened to double is 0.10000000149011612, and six significant
        // digits bring it back to 0.1.
        std::snprintf(text, sizeof text, "%.6g", value.get<double>());
        return text;
    }
    if (value.is_array())
    {
        std::string out = "[";
        // The text starts with the opening bracket, so a size above 1 means that an element is
        // already there and a comma is due.
        for (const Json& element : value)
            out += (out.size() > 1 ? "," : "") + show(element);
        return shortText(out + "]");
    }
    if (value.is_object())
    {
        std::string out = "{";
        for (const auto& [key, element] : value.items())
            out += (out.size() > 1 ? "," : "") + Json(key).dump() + ":" + show(element);
        return shortText(out + "}");
    }
    return shortDump(value);
}

std::string category(const TypeInfo& type)
{
    // The order of the tests matters: a type that can be created is a component even when it has
    // no fields.
    if (type.create)
        return "component";
    return type.fields.empty() ? "statics" : "data";
}

// The defaults of the settable fields, by name, from a default-made instance (none when it cannot be made).
Json defaultsOf(const TypeInfo& type)
{
    Json out = Json::object();
    if (!type.withDefault)
        return out;
    type.withDefault(
        [&](FieldTarget instance)
        {
            // Fields that cannot be set are left out because fieldLine returns before it looks up
            // their default.
            for (const FieldInfo& field : type.fields)
                if (field.settable)
                    out[field.name] = field.write(instance);
        });
    return out;
}

std::string fieldLine(const FieldInfo& field, const Json& defaults)
{
    std::string line = "    " + field.name + ": " + field.kind;
    if (!field.settable)
        return line + " (read by scripts only)";
    // With no entry the line simply has no value, which is the case for every field when the type
    // has no withDefault.
    if (const auto it = defaults.find(field.name); it != defaults.end())
        line += " = " + show(*it);
    return field.required ? line + " (required)" : line;
}
} // namespace

std::string schemaText(const TypeInfo& type)
{
    std::string out = type.name + " (" + category(type) + ")\n";
    if (!type.fields.empty())
    {
        const Json defaults = defaultsOf(type);
        out += "  fields:\n";
        for (const FieldInfo& field : type.fields)
            out += fieldLine(field, defaults) + "\n";
    }
    if (!type.blocks.empty())
    {
        out += "  blocks:\n";
        for (const BlockInfo& block : type.blocks)
            out += "    " + block.name + ": an object of its " + block.name + ".* fields" +
                   (block.shortForm.empty() ? "" : ", or " + block.shortForm) + "\n";
    }
    if (!type.operations.empty())
    {
        out += "  operations:\n";
        for (const OperationInfo& operation : type.operations)
            out += "    " + operation.name + (operation.takesInt ? "(int)" : "()") + "\n";
    }
    if (!type.statics.empty())
    {
        out += "  statics:\n";
        // A static is read at the moment of the call, so this is its current value and not a
        // default.
        for (const StaticInfo& value : type.statics)
            out += "    " + value.name + ": " + value.kind + " = " + show(value.get()) + "\n";
    }
    return out;
}

int runSchemaCommand(const TypeRegistry& types, const std::vector<std::string>& args, std::ostream& out,
                     std::ostream& err)
{
    if (args.size() > 1)
    {
        err << "gearhaul: schema takes at most one type name\n";
        return 2;
    }
    if (args.empty())
    {
        for (const TypeInfo* type : types.all())
            out << schemaText(*type) << "\n";
        return 0;
    }
    const TypeInfo* type = types.find(args.front());
    if (!type)
    {
        err << "gearhaul: schema: no type '" << shortText(args.front()) << "' is registered\n";
        return 2;
    }
    out << schemaText(*type);
    return 0;
}

} // namespace gh
