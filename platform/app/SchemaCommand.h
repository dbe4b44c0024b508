#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace gh
{

struct TypeInfo;
class TypeRegistry;

/// The reference of one registered type as a scene author reads it: what it is, its fields (name, kind,
/// default where a default-made one shows it), blocks, operations (name and argument kinds) and statics.
[[nodiscard]] std::string schemaText(const TypeInfo& type);

/// `gearhaul schema [TYPE]`: prints every registered type, or only TYPE. `args` are the words after
/// "schema". Returns 0; 2 for an unknown type or more than one word (a one-line message on `err`).
int runSchemaCommand(const TypeRegistry& types, const std::vector<std::string>& args, std::ostream& out,
                     std::ostream& err);

} // namespace gh
