/*
 * Builds and keeps one mesh shader program for each distinct set of features. A set is first
 * reduced to a canonical form, from which come both its map key and the #define lines put before
 * the shared shader sources, so that sets that would draw alike share a program. get builds a
 * program on first request and needs a current GL context. allCanonical lists the sets that can
 * differ.
 */
#include "platform/render/internal/MeshPrograms.h"

#include "platform/render/Gl.h"
#include "platform/render/internal/Shaders.h"

#include <algorithm>

namespace gh
{

MeshFeatures MeshFeatures::canonical() const
{
    // Features that have no effect beside another are cleared. Unlit goes first: it also clears
    // vertexLighting, so the second rule then applies to lit sets only.
    MeshFeatures f = *this;
    if (f.unlit)
    {
        f.shadowMode = 0;
        f.glossy = false;
        f.vertexLighting = false;
    }
    if (f.vertexLighting)
        f.glossy = false;
    return f;
}

unsigned MeshFeatures::key() const
{
    const MeshFeatures f = canonical();
    // Each feature has its own bit, and the shadow mode, which must lie in 0 to 3, has the lowest
    // two. Mode 2 with texture and fog gives 2 + 4 + 32 = 38. A new feature needs a free bit here,
    // a line in defines and a place in allCanonical.
    return static_cast<unsigned>(f.shadowMode & 3) | (f.textured ? 1u << 2 : 0u) | (f.glossy ? 1u << 3 : 0u) |
           (f.unlit ? 1u << 4 : 0u) | (f.fog ? 1u << 5 : 0u) | (f.terrain ? 1u << 6 : 0u) |
           (f.vertexLighting ? 1u << 7 : 0u);
}

std::string MeshFeatures::defines() const
{
    const MeshFeatures f = canonical();
    std::string text = "#define SHADOW_MODE " + std::to_string(f.shadowMode) + "\n";
    const std::pair<bool, const char*> flags[] = {{f.textured, "TEXTURED"}, {f.glossy, "GLOSSY"},
                                                  {f.unlit, "UNLIT"},       {f.fog, "FOG"},
                                                  {f.terrain, "TERRAIN"},   {f.vertexLighting, "VERTEX_LIGHTING"}};
    for (const auto& flag : flags)
        if (flag.first)
            text += std::string("#define ") + flag.second + "\n";
    return text;
}

bool MeshPrograms::build(const MeshFeatures& features, ShaderDialect dialect, ShaderProgram& program,
                         std::string& error)
{
    const std::string defines = features.defines();
    const std::string name = "mesh (" + std::to_string(features.key()) + ")";
    // The defines come first in both stages, since the preprocessor must meet them before the
    // conditions that test them.
    return program.build(name, defines + Shaders::kMeshVertex, defines + Shaders::kFogFragment + Shaders::kMeshFragment,
                         dialect, error);
}

MeshPrograms::Entry* MeshPrograms::get(const MeshFeatures& features, std::string& error)
{
    std::unique_ptr<Entry>& entry = m_entries[features.key()];
    // A failed build keeps its entry, so later calls return nullptr at once without compiling
    // again. `error` is filled only by the call that tried.
    if (entry)
        return entry->program.valid() ? entry.get() : nullptr;
    entry = std::make_unique<Entry>();
    if (!build(features, m_dialect, entry->program, error))
        return nullptr;
    // Texture units: the material's texture on 0, the shadow map on 1.
    entry->program.use();
    // glUniform1i sets the program in use, hence the use() before it. The values stay with the
    // program, so once is enough, but the program is left bound after a first build.
    glUniform1i(entry->program.uniform("uMainTex"), 0);
    glUniform1i(entry->program.uniform("uShadowMap"), 1);
    return entry.get();
}

std::vector<MeshFeatures> MeshPrograms::allCanonical()
{
    std::vector<MeshFeatures> all;
    std::vector<unsigned> seen;
    // All 256 bit patterns are tried and reduced, and repeats are dropped by key. That leaves 104
    // sets: 96 lit and 8 unlit.
    for (unsigned bits = 0; bits < (1u << 8); ++bits)
    {
        MeshFeatures f;
        f.shadowMode = static_cast<int>(bits & 3);
        f.textured = bits & (1u << 2);
        f.glossy = bits & (1u << 3);
        f.unlit = bits & (1u << 4);
        f.fog = bits & (1u << 5);
        f.terrain = bits & (1u << 6);
        f.vertexLighting = bits & (1u << 7);
        f = f.canonical();
        if (std::find(seen.begin(), seen.end(), f.key()) != seen.end())
            continue;
        seen.push_back(f.key());
        all.push_back(f);
    }
    return all;
}

} // namespace gh
