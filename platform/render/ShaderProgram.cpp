/*
 * Compiles a vertex and a fragment stage, links them into one GL program and keeps it together
 * with a cache of its uniform locations. build() first drops the program held before and stores
 * the new one only after linking has worked, so a failed build leaves m_program at 0 and the
 * reason in error. Apart from header(), the methods call GL and need its context to be current;
 * that includes the destructor while a program is held.
 */
#include "platform/render/internal/ShaderProgram.h"

#include "platform/render/Gl.h"

#include <vector>

namespace gh
{

namespace
{
std::string infoLog(GLuint object, bool program)
{
    GLint length = 0;
    if (program)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // GL counts the closing null in the length and reports 0 when there is no log; one zero byte
    // then still makes a valid empty string.
    std::vector<char> text(static_cast<size_t>(std::max(1, length)), '\0');
    if (program)
        glGetProgramInfoLog(object, length, nullptr, text.data());
    else
        glGetShaderInfoLog(object, length, nullptr, text.data());
    return std::string(text.data());
}

GLuint compile(GLenum stage, const std::string& text, std::string& error)
{
    GLuint shader = glCreateShader(stage);
    const char* source = text.c_str();
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE)
    {
        // The log goes away with the shader, so it is read before the delete.
        error = infoLog(shader, false);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}
} // namespace

ShaderProgram::~ShaderProgram()
{
    release();
}

void ShaderProgram::release()
{
    if (m_program)
        glDeleteProgram(m_program);
    m_program = 0;
    // Locations belong to one linked program; the next may number them differently.
    m_uniforms.clear();
}

std::string ShaderProgram::header(ShaderDialect dialect)
{
    // GLSL ES gives fragment shaders no default precision for float or sampler2DShadow, so it is
    // set here. The version line has to come first in the source.
    if (dialect == ShaderDialect::GlslEs300)
        return "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n";
    return "#version 330 core\n";
}

bool ShaderProgram::build(const std::string& name, const std::string& vertexText, const std::string& fragmentText,
                          ShaderDialect dialect, std::string& error)
{
    release();
    const char* dialectName = dialect == ShaderDialect::GlslEs300 ? "GLSL ES 3.00" : "GLSL 3.30";
    std::string why;
    GLuint vs = compile(GL_VERTEX_SHADER, header(dialect) + vertexText, why);
    if (!vs)
    {
        error = "shader '" + name + "' (" + dialectName + "), vertex stage: " + why;
        return false;
    }
    GLuint fs = compile(GL_FRAGMENT_SHADER, header(dialect) + fragmentText, why);
    if (!fs)
    {
        glDeleteShader(vs);
        error = "shader '" + name + "' (" + dialectName + "), fragment stage: " + why;
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // This only marks the stages for deletion: GL keeps them while they are attached and frees
    // them with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE)
    {
        error = "shader '" + name + "' (" + dialectName + "), link: " + infoLog(program, true);
        glDeleteProgram(program);
        return false;
    }
    m_program = program;
    return true;
}

void ShaderProgram::use() const
{
    glUseProgram(m_program);
}

int ShaderProgram::uniform(const char* name)
{
    auto it = m_uniforms.find(name);
    if (it != m_uniforms.end())
        return it->second;
    const int location = glGetUniformLocation(m_program, name);
    // A name the program does not use gives -1, which is cached too; glUniform calls ignore that
    // location.
    m_uniforms.emplace(name, location);
    return location;
}

} // namespace gh
