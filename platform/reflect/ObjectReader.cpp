/*
 * Walks a JSON object and a type's field table together and sets the described fields on the
 * target. readLevel handles one level of keys and hands each block to readBlock, which comes back
 * to readLevel with a longer path, so a field's full name is the path plus its key. The type's
 * checks run once, after all levels are read.
 */
#include "platform/reflect/ObjectReader.h"

#include "platform/core/SceneSource.h"
#include "platform/reflect/TypeInfo.h"

#include <nlohmann/json.hpp>
#include <set>

namespace gh
{

namespace
{
// The part of `name` below `path` up to the next dot ("fog.start" below "" is "fog"), or "" when
// `name` is not below `path`.
std::string childOf(const std::string& name, const std::string& path)
{
    // "fog" is not below "fog.", so a field with the block's own name is not visited again inside
    // the block.
    if (!name.starts_with(path) || name.size() == path.size())
        return "";
    const std::string rest = name.substr(path.size());
    return rest.substr(0, rest.find('.'));
}
} // namespace

void ObjectReader::read(const Json& object, FieldTarget target, LoadContext& ctx) const
{
    if (!object.is_object())
    {
        // The prefix ends in a dot, so "render." is reported as "render".
        ctx.setField(m_prefix.empty() ? "" : m_prefix.substr(0, m_prefix.size() - 1));
        ctx.fail("expected an object, got " + shortDump(object));
    }
    readLevel(object, "", target, ctx);
    for (const auto& check : m_type.checks)
        check(target, ctx);
}

bool ObjectReader::tryRead(const Json& object, FieldTarget target, LoadContext& ctx, std::string& error) const
{
    // Only SceneLoadError is turned into a message; other exceptions pass through. Fields set
    // before the failure keep their new values.
    try
    {
        read(object, target, ctx);
        return true;
    }
    catch (const SceneLoadError& e)
    {
        error = e.what();
        return false;
    }
}

std::string ObjectReader::label(const std::string& name) const
{
    return m_prefix + name;
}

void ObjectReader::readLevel(const Json& object, const std::string& path, FieldTarget target, LoadContext& ctx) const
{
    // Unknown keys are refused before any field of this level is set. The keys inside a block are
    // checked only when that block is reached.
    for (const auto& [key, value] : object.items())
    {
        // A dotted key is never a field: the fields of a block are written inside its object.
        const bool plain = key.find('.') == std::string::npos;
        // A field that is not settable counts as unknown, unless a block has the same name.
        const FieldInfo* field = m_type.field(path + key);
        if (key == "comment" || (plain && ((field && field->settable) || m_type.block(path + key))))
            continue;
        ctx.setField(label(path + key));
        ctx.fail(m_unknown);
    }
    // Each key of this level once, in the order of the first field described under it.
    std::set<std::string> done;
    for (const FieldInfo& field : m_type.fields)
    {
        const std::string key = childOf(field.name, path);
        // "fog.start" and "fog.end" both give "fog", so the block is read once, at the place of
        // its first settable field.
        if (key.empty() || !field.settable || !done.insert(key).second)
            continue;
        const std::string name = path + key;
        const auto it = object.find(key);
        if (it == object.end())
        {
            // Only a field named exactly like the key can be missing here. When a whole block is
            // left out, the required fields inside it are not asked for.
            const FieldInfo* direct = m_type.field(name);
            if (direct && direct->required)
            {
                ctx.setField(label(name));
                ctx.fail("missing");
            }
            continue;
        }
        // Tested before the plain field, because a block with a short form also has a field of the
        // same name.
        if (m_type.block(name))
            readBlock(*it, name, target, ctx);
        else
        {
            const FieldInfo* direct = m_type.field(name);
            GH_ASSERT(direct, "a field named \"block.field\" needs its block described");
            ctx.setField(label(name));
            direct->read(target, *it, ctx);
        }
    }
}

void ObjectReader::readBlock(const Json& value, const std::string& name, FieldTarget target, LoadContext& ctx) const
{
    const BlockInfo& block = *m_type.block(name);
    if (value.is_object())
    {
        // Runs before the fields inside the block are set, and not for the short form.
        if (block.open)
            block.open(target);
        readLevel(value, name + ".", target, ctx);
        return;
    }
    ctx.setField(label(name));
    // The short form is a field named like the block itself, so that a block can also be written
    // as a single value.
    const FieldInfo* shortForm = m_type.field(name);
    if (!shortForm || block.shortForm.empty())
        ctx.fail("expected an object, got " + shortDump(value));
    try
    {
        shortForm->read(target, value, ctx);
    }
    catch (const SceneLoadError&)
    {
        // Replaces the field reader's own message, which would not say that an object is accepted
        // too.
        ctx.fail("expected " + block.shortForm + " or an object, got " + shortDump(value));
    }
}

} // namespace gh
