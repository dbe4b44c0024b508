/*
 * Turns a call written in scene JSON into a component handle plus an operation pointer, and runs
 * it later on demand. read() resolves the type, then its operation, then the target object's
 * component, so invoke() has no names to look up and only checks that the component still exists.
 * The names are kept beside the binding for log lines and for write(). The operation is held by
 * raw pointer, so the type tables must outlive the calls.
 */
#include "platform/ui/BoundCall.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/reflect/TypeRegistry.h"

namespace gh
{

// The operation must not be null here, because its takesInt is read at once.
BoundCall::BoundCall(Handle<Component> target, const OperationInfo* operation, int argument, std::string text)
    : m_target(std::move(target)), m_operation(operation), m_argument(argument), m_hasArgument(operation->takesInt),
      m_text(std::move(text))
{
}

bool BoundCall::invoke(Log& log) const
{
    Component* component = m_target.get();
    // A default-constructed call has no operation and ends up here too.
    if (!component || !m_operation)
    {
        log.warning("call " + m_text + ": its target is gone");
        return false;
    }
    m_operation->call(*component, m_argument);
    return true;
}

// Relies on ctx.fail not returning: type, operation and component are used below without another
// check.
BoundCall BoundCall::read(const Json& j, LoadContext& ctx)
{
    const std::string shape = "{\"target\": \"#id\", \"call\": \"Type.Operation\", \"arg\": N}";
    if (!j.is_object())
        ctx.fail("expected a call " + shape + ", got " + shortDump(j));
    // A "comment" key is accepted but not kept, so write() does not give it back.
    for (const auto& [key, value] : j.items())
        if (key != "target" && key != "call" && key != "arg" && key != "comment")
            ctx.fail("unknown key '" + key + "' in a call (expected " + shape + ")");
    if (!j.contains("target") || !j["target"].is_string())
        ctx.fail("a call needs \"target\": \"#id\", got " + shortDump(j));
    if (!j.contains("call") || !j["call"].is_string())
        ctx.fail("a call needs \"call\": \"Type.Operation\", got " + shortDump(j));

    const std::string text = j["call"].get<std::string>();
    // Splits at the last dot: "A.B.Run" gives type "A.B" and operation "Run". A dot at either end
    // would leave one name empty and is refused.
    const size_t dot = text.rfind('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == text.size())
        ctx.fail("\"call\" must name \"Type.Operation\", got \"" + text + "\"");
    const std::string typeName = text.substr(0, dot);
    const std::string operationName = text.substr(dot + 1);

    const TypeRegistry* types = ctx.scene().engine().service<TypeRegistry>();
    if (!types)
        ctx.fail("no type registry to bind \"" + text + "\" with");
    const TypeInfo* type = types->find(typeName);
    if (!type)
        ctx.fail("unknown component type '" + typeName + "' in call \"" + text + "\"");
    const OperationInfo* operation = type->operation(operationName);
    if (!operation)
        ctx.fail(typeName + " has no operation '" + operationName + "'");

    const std::string targetId = j["target"].get<std::string>();
    SceneObject& target = ctx.object(targetId);
    Component* component = nullptr;
    // The first component that is an instance of the type wins, so with several on one object the
    // later ones cannot be reached by a call.
    for (const auto& c : target.components())
        if (type->isInstance(*c))
        {
            component = c.get();
            break;
        }
    if (!component)
        ctx.fail("object '" + targetId + "' has no " + typeName + " component for \"" + text + "\"");

    // Stays 0 for an operation without an argument; invoke() passes it all the same.
    int argument = 0;
    if (operation->takesInt)
    {
        if (!j.contains("arg"))
            ctx.fail(text + " takes an integer argument: give \"arg\"");
        FieldTraits<int>::read(j["arg"], argument, ctx);
    }
    else if (j.contains("arg"))
        ctx.fail(text + " takes no argument, got \"arg\": " + shortDump(j["arg"]));

    BoundCall call(Handle<Component>(component), operation, argument, text);
    // The constructor takes no id, and write() needs it to name the target again.
    call.m_targetId = targetId;
    return call;
}

Json BoundCall::write() const
{
    Json out = {{"target", m_targetId}, {"call", m_text}};
    if (m_hasArgument)
        out["arg"] = m_argument;
    return out;
}

void invokeAll(const std::vector<BoundCall>& calls, Log& log)
{
    // Copied first: a call may change the component that holds the list.
    const std::vector<BoundCall> copy = calls;
    // The result of invoke is ignored, so a call whose target is gone does not stop those after
    // it.
    for (const BoundCall& call : copy)
        call.invoke(log);
}

} // namespace gh
