/*
 * Reads a JSON mesh into plain number lists and refuses one whose lists do not fit together. read
 * opens and parses the file and looks for the two required keys, then hands the document to an
 * ObjectReader working from the table that describe fills. That table checks the length of each
 * list by itself, and then the lists against each other and the indices against the vertex count.
 */
#include "platform/render/MeshFile.h"

#include "platform/reflect/ObjectReader.h"
#include "platform/reflect/TypeRegistry.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace gh
{

namespace
{
// Refuses a list whose length is not a whole number of groups of `group` numbers.
TypeBuilder<MeshFile>::AfterSet inGroupsOf(const char* key, size_t group)
{
    // The lambda keeps the `key` pointer, not a copy of the text, so callers must pass a string
    // that outlives the table, such as a literal.
    return [key, group](MeshFile&, const Json& j, LoadContext& ctx)
    {
        ctx.setField(""); // the message names the key
        if (j.size() % group != 0)
            ctx.fail(std::string("'") + key + "' must be a list of numbers in groups of " + std::to_string(group));
    };
}
} // namespace

void MeshFile::describe(TypeBuilder<MeshFile>& t)
{
    t.field("positions", &MeshFile::positions, inGroupsOf("positions", 3));
    t.field("normals", &MeshFile::normals, inGroupsOf("normals", 3));
    t.field("uvs", &MeshFile::uvs, inGroupsOf("uvs", 2));
    t.field("colors", &MeshFile::colors, inGroupsOf("colors", 3));
    t.field("indices", &MeshFile::indices,
            [](MeshFile&, const Json& j, LoadContext& ctx)
            {
                ctx.setField("");
                if (j.size() % 3 != 0)
                    ctx.fail("'indices' must be a list of triangles (groups of 3)");
            });
    t.check(
        [](MeshFile& m, LoadContext& ctx)
        {
            // Twelve position numbers make 4 vertices: normals, if given, must then also have 12
            // numbers, uvs 8, and the indices must lie in 0 to 3.
            const size_t count = m.positions.size() / 3;
            ctx.setField("");
            if ((!m.normals.empty() && m.normals.size() / 3 != count) ||
                (!m.uvs.empty() && m.uvs.size() / 2 != count) || (!m.colors.empty() && m.colors.size() / 3 != count))
                ctx.fail("'normals', 'uvs' and 'colors' must have one entry per position");
            // Indices are held as signed 64-bit numbers so that a negative one is seen here as
            // written. It is tested before the cast, which would turn it into a huge positive
            // number.
            for (const std::int64_t index : m.indices)
                if (index < 0 || static_cast<std::uint64_t>(index) >= count)
                {
                    ctx.setField("indices");
                    ctx.fail("index " + std::to_string(index) + " is not a vertex number below " +
                             std::to_string(count));
                }
        });
}

bool MeshFile::read(const std::string& path, MeshFile& out, std::string& error)
{
    std::ifstream in(path);
    if (!in)
    {
        error = "mesh '" + path + "': cannot open the file";
        return false;
    }
    // With exceptions turned off by the last argument, broken JSON comes back as a discarded value
    // and is reported through `error`.
    const Json doc = Json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object())
    {
        error = "mesh '" + path + "': not a JSON object";
        return false;
    }
    if (!doc.contains("positions") || !doc.contains("indices"))
    {
        error = "mesh '" + path + "': needs 'positions' and 'indices'";
        return false;
    }
    // The lists are read into a local and moved out only on success, so a failed read leaves `out`
    // as it was.
    MeshFile file;
    LoadContext ctx(nullptr, "mesh '" + path + "'");
    if (!ObjectReader(describeType<MeshFile>("MeshFile")).tryRead(doc, FieldTarget::value(file), ctx, error))
        return false;
    out = std::move(file);
    return true;
}

} // namespace gh
