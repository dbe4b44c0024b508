#pragma once

#ifndef GEARHAUL_ENGINE_INTERNAL
#error "an engine-internal header: only platform/, the tests, benchmarks and fuzz targets include it"
#endif

#include "platform/render/internal/ShaderProgram.h"

#include <glm/vec4.hpp>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace gh
{

/// What one mesh draw asks of the mesh shader. Each combination is its own build of the shader with the
/// unused parts compiled out: a renderer that draws on the CPU runs every branch of a shader for every
/// pixel, so a part left out by a uniform's value is still paid for there.
struct MeshFeatures
{
    int shadowMode = 0;          ///< 0 none, 1 hard, 2 soft (nine taps), 3 soft (four taps)
    bool textured = false;       ///< samples the material's texture (else the texture is plain white)
    bool glossy = false;         ///< adds the sun's highlight (glossiness above 0)
    bool unlit = false;          ///< colour as is, no light
    bool fog = false;            ///< linear fog by distance
    bool terrain = false;        ///< ground colours by height and slope
    bool vertexLighting = false; ///< light and fog worked out per vertex, no highlight

    /// The same features with those that cannot show left out (an unlit draw has no light, shadow or
    /// highlight; lighting per vertex has no highlight).
    [[nodiscard]] MeshFeatures canonical() const;
    /// A number that tells canonical feature sets apart.
    [[nodiscard]] unsigned key() const;
    /// The preprocessor lines that select these features in the mesh shader texts.
    [[nodiscard]] std::string defines() const;
    bool operator==(const MeshFeatures&) const = default;
};

/// The builds of the mesh shader, one per canonical feature set, each compiled on first use. Needs the
/// current GL context; owns the programs.
class MeshPrograms
{
public:
    /// A material's values as the mesh shader takes them.
    struct MaterialUniforms
    {
        glm::vec4 color{0.0f};
        glm::vec4 texTransform{0.0f}; ///< scale x, y and offset x, y
        float gloss = 0.0f;
        bool operator==(const MaterialUniforms&) const = default;
    };

    struct Entry
    {
        ShaderProgram program;
        long frame = -1; ///< the frame whose shared uniforms were last set on the program
        /// The material values the program holds (uniforms keep them between draws): a draw with the same
        /// values sets none. Empty until the first draw.
        std::optional<MaterialUniforms> material;
    };

    /// The GLSL the programs are built as: the context's (desktop GL 3.3 unless set).
    void setDialect(ShaderDialect dialect) { m_dialect = dialect; }
    /// The program for `features` (canonical form), building it now if needed; nullptr and `error` when it
    /// does not build.
    [[nodiscard]] Entry* get(const MeshFeatures& features, std::string& error);
    /// Whether the build for `features` was made (or tried) already.
    [[nodiscard]] bool has(const MeshFeatures& features) const { return m_entries.contains(features.key()); }
    /// Every canonical feature set (to compile them all in tests).
    [[nodiscard]] static std::vector<MeshFeatures> allCanonical();
    /// Builds the mesh program of `features` as `dialect` into `program`; false and `error` when it fails.
    [[nodiscard]] static bool build(const MeshFeatures& features, ShaderDialect dialect, ShaderProgram& program,
                                    std::string& error);

private:
    std::unordered_map<unsigned, std::unique_ptr<Entry>> m_entries;
    ShaderDialect m_dialect = ShaderDialect::Glsl330;
};

} // namespace gh
