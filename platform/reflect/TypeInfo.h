#pragma once

#include "platform/reflect/FieldTarget.h"
#include "platform/reflect/LoadContext.h"

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace gh
{

class Component;

/// A field that scene files set by name. A field of a block is named "block.field".
struct FieldInfo
{
    std::string name;
    std::string kind; ///< "int", "float", "object", "asset" … (for messages and the validator)
    std::function<void(FieldTarget, const Json&, LoadContext&)> read;
    std::function<Json(FieldTarget)> write;
    bool settable = true;  ///< false for working values and properties, which only scripts read
    bool required = false; ///< a file that leaves it out is refused
};

/// A group of fields written as one JSON object ("fog": { "start": 60, "end": 260 }), its fields named
/// "fog.start" …. A field named like the block itself is its short form ("fog": true).
struct BlockInfo
{
    std::string name;
    /// What the short form is, for messages ("a direction [x,y,z]"); "" when only an object is allowed.
    std::string shortForm;
    /// Run when the block is written as an object, before its fields are set (may be empty).
    std::function<void(FieldTarget)> open;
};

/// A public operation that buttons, scripts and delayed calls can invoke by name.
struct OperationInfo
{
    std::string name;
    bool takesInt = false; ///< the operation takes one 32-bit integer argument
    std::function<void(Component&, int)> call;
};

/// A process-wide static value of a class, for scripts ("set Type.field VALUE", "expect Type.field").
struct StaticInfo
{
    std::string name;
    std::string kind;
    /// Sets the static from a value as a field of that type is set; fails through the context.
    std::function<void(const Json&, LoadContext&)> read;
    /// Sets the static from a value; returns false (the static unchanged) when the value does not fit.
    std::function<bool(const Json&)> set;
    std::function<Json()> get;
};

/// Everything the engine knows about one class: how to make it, its fields, operations and statics.
/// Components, plain values read from files (materials, settings) and holders of statics all have one.
struct TypeInfo
{
    std::string name;
    /// Makes a new component (nullptr for plain values and classes that only have statics).
    std::function<std::shared_ptr<Component>()> create;
    /// Calls the function with a default-made instance, for its fields' defaults (empty when the class
    /// cannot be made without arguments).
    std::function<void(const std::function<void(FieldTarget)>&)> withDefault;
    /// True when the component is of this class (or derives from it).
    std::function<bool(const Component&)> isInstance;
    std::vector<FieldInfo> fields;
    std::vector<BlockInfo> blocks;
    std::vector<OperationInfo> operations;
    std::vector<StaticInfo> statics;
    /// Checks run after a value's fields are set; they fail through the context on bad values.
    std::vector<std::function<void(FieldTarget, LoadContext&)>> checks;

    [[nodiscard]] const FieldInfo* field(const std::string& fieldName) const;
    [[nodiscard]] const BlockInfo* block(const std::string& blockName) const;
    [[nodiscard]] const OperationInfo* operation(const std::string& operationName) const;
    [[nodiscard]] const StaticInfo* staticValue(const std::string& staticName) const;
};

} // namespace gh
