/*
 * Finds reflected classes and their members by exact, case-sensitive name. Members sit in vectors
 * searched from the front, so the first of two equal names wins; classes sit in a map keyed by
 * name. A lookup that finds nothing gives nullptr, and a found pointer points into the table
 * itself, so growing that vector afterwards can leave it dangling.
 */
#include "platform/reflect/TypeRegistry.h"

#include "platform/core/Component.h"

namespace gh
{

const FieldInfo* TypeInfo::field(const std::string& fieldName) const
{
    for (const auto& f : fields)
        if (f.name == fieldName)
            return &f;
    return nullptr;
}

const BlockInfo* TypeInfo::block(const std::string& blockName) const
{
    for (const auto& b : blocks)
        if (b.name == blockName)
            return &b;
    return nullptr;
}

const OperationInfo* TypeInfo::operation(const std::string& operationName) const
{
    for (const auto& o : operations)
        if (o.name == operationName)
            return &o;
    return nullptr;
}

const StaticInfo* TypeInfo::staticValue(const std::string& staticName) const
{
    for (const auto& s : statics)
        if (s.name == staticName)
            return &s;
    return nullptr;
}

const TypeInfo* TypeRegistry::find(const std::string& name) const
{
    auto it = m_types.find(name);
    return it == m_types.end() ? nullptr : it->second.get();
}

// Goes by the name stored in the component, not by its C++ type: an unregistered name gives
// nullptr, even if a base class is registered.
const TypeInfo* TypeRegistry::typeOf(const Component& component) const
{
    return find(component.typeName());
}

// The map is sorted, so the classes come out in name order, whatever order they were added in.
std::vector<const TypeInfo*> TypeRegistry::all() const
{
    std::vector<const TypeInfo*> out;
    for (const auto& [name, info] : m_types)
        out.push_back(info.get());
    return out;
}

} // namespace gh
