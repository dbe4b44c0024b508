#pragma once

#ifndef GEARHAUL_ENGINE_INTERNAL
#error "an engine-internal header: only platform/, the tests, benchmarks and fuzz targets include it"
#endif

#include <string>
#include <unordered_map>

namespace gh
{

/// Which GLSL a shader is compiled as. Our shader texts are written once and get the dialect's header.
enum class ShaderDialect
{
    Glsl330,   ///< desktop OpenGL 3.3 core
    GlslEs300, ///< OpenGL ES 3.0 (phones)
};

/// A linked GL program made from a vertex and a fragment text. Needs a current GL context; owns the
/// program object.
class ShaderProgram
{
public:
    ShaderProgram() = default;
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;
    ~ShaderProgram();

    /// Compiles and links; false and `error` (stage, name and the compiler's log) when it cannot.
    [[nodiscard]] bool build(const std::string& name, const std::string& vertexText, const std::string& fragmentText,
                             ShaderDialect dialect, std::string& error);
    [[nodiscard]] bool valid() const { return m_program != 0; }
    [[nodiscard]] unsigned id() const { return m_program; }
    void use() const;
    /// The location of a uniform (−1 when the program has none of that name); looked up once.
    [[nodiscard]] int uniform(const char* name);

    /// The header each dialect's texts start with.
    [[nodiscard]] static std::string header(ShaderDialect dialect);

private:
    void release();

    unsigned m_program = 0;
    std::unordered_map<std::string, int> m_uniforms;
};

} // namespace gh
