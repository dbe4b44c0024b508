#pragma once

#include "platform/core/Handle.h"
#include "platform/reflect/FieldTraits.h"

#include <string>
#include <vector>

namespace gh
{

class Component;
class Log;
struct OperationInfo;

/// A component operation named in a scene file and bound when the scene is built:
/// `{"target": "#id", "call": "Type.Operation", "arg": 2}` ("arg" only for operations that take an
/// integer). The binding is checked at load through the type tables; a bad one fails the load with the
/// file, object and field.
class BoundCall
{
public:
    BoundCall() = default;
    BoundCall(Handle<Component> target, const OperationInfo* operation, int argument, std::string text);

    /// Calls the operation; false (and a log line) when its component has gone since the load.
    bool invoke(Log& log) const;
    /// "Type.Operation" as written in the scene.
    [[nodiscard]] const std::string& text() const { return m_text; }
    [[nodiscard]] Component* target() const { return m_target.get(); }
    [[nodiscard]] int argument() const { return m_argument; }

    /// Reads and binds one call (the scene's type registry is the engine's TypeRegistry service).
    static BoundCall read(const Json& j, LoadContext& ctx);
    [[nodiscard]] Json write() const;

private:
    Handle<Component> m_target;
    const OperationInfo* m_operation = nullptr;
    int m_argument = 0;
    bool m_hasArgument = false;
    std::string m_targetId;
    std::string m_text;
};

/// Invokes every call of a list in order.
void invokeAll(const std::vector<BoundCall>& calls, Log& log);

/// A list of calls: one call object, an array of them, or null for none.
template <> struct FieldTraits<std::vector<BoundCall>>
{
    static constexpr const char* kind = "calls";
    static void read(const Json& j, std::vector<BoundCall>& v, LoadContext& ctx)
    {
        v.clear();
        if (j.is_null())
            return;
        if (j.is_object())
        {
            v.push_back(BoundCall::read(j, ctx));
            return;
        }
        if (!j.is_array())
            ctx.fail("expected a call {\"target\": \"#id\", \"call\": \"Type.Operation\"} or a list of them, got " +
                     shortDump(j));
        for (const Json& call : j)
            v.push_back(BoundCall::read(call, ctx));
    }
    static Json write(const std::vector<BoundCall>& v)
    {
        Json out = Json::array();
        for (const auto& call : v)
            out.push_back(call.write());
        return out;
    }
};

} // namespace gh
