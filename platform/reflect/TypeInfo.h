#pragma once

#include "platform/reflect/LoadContext.h"

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace gh
{

class Component;

/// A field that scene files set by name.
struct FieldInfo
{
    std::string name;
    std::string kind; ///< "int", "float", "object", "asset" … (for messages and the validator)
    std::function<void(Component&, const Json&, LoadContext&)> read;
    std::function<Json(const Component&)> write;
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
    /// Sets the static from a value; returns false when the value has the wrong type.
    std::function<bool(const Json&)> set;
    std::function<Json()> get;
};

/// Everything the engine knows about one class: how to make it, its fields, operations and statics.
struct TypeInfo
{
    std::string name;
    /// Makes a new component (nullptr for classes that only have statics).
    std::function<std::shared_ptr<Component>()> create;
    /// True when the component is of this class (or derives from it).
    std::function<bool(const Component&)> isInstance;
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;
    std::vector<StaticInfo> statics;
    /// Checks run after a component's fields are set; they fail through the context on bad values.
    std::vector<std::function<void(Component&, LoadContext&)>> checks;

    [[nodiscard]] const FieldInfo* field(const std::string& fieldName) const;
    [[nodiscard]] const OperationInfo* operation(const std::string& operationName) const;
    [[nodiscard]] const StaticInfo* staticValue(const std::string& staticName) const;
};

} // namespace gh
