/*
 * Turns a pair of GLSL sources into a linked program and sorts its active uniforms into tables.
 * Use calls Prepare, which calls Build only if the current device generation has neither a program
 * nor a recorded failure. Build links through the same Link helper as CheckSources, then reads the
 * uniforms back: "kx_" names fill the builtins, other names with a leading underscore become
 * material properties, and the full list serves lookups by name. A program name is valid only in
 * the generation that made it.
 */
#include "engine/render/Shader.h"

#include <epoxy/gl.h>

#include <utility>

#include "engine/core/Logger.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/ShaderProperty.h"

namespace kx {
namespace {

// Shared by all shaders, so a relink gets a number that differs from the serials handed out before
// it. Starting at 1 keeps 0, the initial linkSerial_, for a shader that has never linked.
std::uint32_t nextLinkSerial = 1;

const char* StageName(GLenum stage) { return stage == GL_VERTEX_SHADER ? "vertex" : "fragment"; }

// Compiles one stage; 0 and a message on failure.
GLuint CompileStage(std::string_view shaderName, GLenum stage, std::string_view source, std::string& error) {
    const GLuint s = glCreateShader(stage);
    const GLchar* text = source.data();
    // The length is passed because a string_view need not end in a null character.
    const GLint length = static_cast<GLint>(source.size());
    glShaderSource(s, 1, &text, &length);
    glCompileShader(s);
    GLint ok = GL_FALSE;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return s;
    GLint logLength = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &logLength);
    // The reported length counts the terminating null, and may be 0 when there is no log. The
    // buffer holds at least one character, and the loop below strips nulls and newlines from the
    // end.
    std::string log(static_cast<size_t>(logLength > 1 ? logLength : 1), '\0');
    glGetShaderInfoLog(s, logLength, nullptr, log.data());
    while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
    error = "shader '" + std::string(shaderName) + "': the " + StageName(stage) + " stage does not compile: " + log;
    glDeleteShader(s);
    return 0;
}

// Compiles and links; 0 and a message on failure.
GLuint Link(std::string_view name, std::string_view vs, std::string_view fs, std::string& error) {
    const GLuint v = CompileStage(name, GL_VERTEX_SHADER, vs, error);
    if (v == 0) return 0;
    const GLuint f = CompileStage(name, GL_FRAGMENT_SHADER, fs, error);
    if (f == 0) {
        // The vertex stage has already compiled here, so it must be freed before giving up.
        glDeleteShader(v);
        return 0;
    }
    const GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    // The vertex layout every mesh and batch uses.
    glBindAttribLocation(p, 0, "kx_Position");
    glBindAttribLocation(p, 1, "kx_Normal");
    glBindAttribLocation(p, 2, "kx_UV");
    glBindAttribLocation(p, 3, "kx_VertexColor");
    // Attribute locations take effect only when a program links, so the bindings above have to
    // come first.
    glLinkProgram(p);
    // The linked program no longer needs its stages. A shader that is still attached would outlive
    // glDeleteShader, so both are detached first, whether or not the link worked.
    glDetachShader(p, v);
    glDetachShader(p, f);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = GL_FALSE;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (ok == GL_TRUE) return p;
    GLint logLength = 0;
    glGetProgramiv(p, GL_INFO_LOG_LENGTH, &logLength);
    std::string log(static_cast<size_t>(logLength > 1 ? logLength : 1), '\0');
    glGetProgramInfoLog(p, logLength, nullptr, log.data());
    while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
    error = "shader '" + std::string(name) + "' does not link: " + log;
    glDeleteProgram(p);
    return 0;
}

}  // namespace

Shader::Shader(std::string name, std::string vertexSource, std::string fragmentSource)
    : name_(std::move(name)), vertexSource_(std::move(vertexSource)), fragmentSource_(std::move(fragmentSource)) {}

Shader::~Shader() { Release(); }

// Deletes the program only if its generation is still owned, but zeroes program_ in either case,
// so a second call does nothing.
void Shader::Release() {
    if (program_ != 0 && GraphicsDevice::Owns(generation_)) {
        if (GraphicsDevice::available()) GraphicsDevice::ForgetState();
        glDeleteProgram(program_);
    }
    program_ = 0;
}

bool Shader::Prepare() {
    if (!GraphicsDevice::available()) return false;
    if (program_ != 0 && generation_ == GraphicsDevice::generation()) return true;
    // A failure is remembered for one generation. Without this test a broken shader would compile
    // and log again on each use; a new context gets a fresh attempt.
    if (failed_ && generation_ == GraphicsDevice::generation()) return false;
    program_ = 0;  // a name of an old context is gone with it
    generation_ = GraphicsDevice::generation();
    return Build();
}

// Expects a current context and a generation_ already set by Prepare. The tables are emptied first
// because locations from an earlier link mean nothing in the new program.
bool Shader::Build() {
    uniforms_.clear();
    allUniforms_.clear();
    builtins_ = {};
    error_.clear();
    program_ = Link(name_, vertexSource_, fragmentSource_, error_);
    if (program_ == 0) {
        failed_ = true;
        Logger::Error(error_);
        return false;
    }
    failed_ = false;
    linkSerial_ = nextLinkSerial++;

    GLint count = 0;
    glGetProgramiv(program_, GL_ACTIVE_UNIFORMS, &count);
    int nextUnit = 0;
    // glUniform1i writes to the current program, so this one must be current before the loop
    // assigns sampler units.
    GraphicsDevice::UseProgram(program_);
    for (GLint i = 0; i < count; ++i) {
        char buffer[128];
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(program_, static_cast<GLuint>(i), sizeof buffer, &length, &size, &type, buffer);
        std::string uname(buffer, static_cast<size_t>(length));
        const GLint loc = glGetUniformLocation(program_, uname.c_str());
        // Recorded before any filtering, so UniformLocation also finds uniforms that the code
        // below skips.
        allUniforms_.emplace_back(uname, loc);
        if (uname.starts_with("kx_")) {
            if (uname == "kx_Model")
                builtins_.model = loc;
            else if (uname == "kx_ViewProj")
                builtins_.viewProj = loc;
            else if (uname == "kx_NormalMatrix")
                builtins_.normalMatrix = loc;
            else if (uname == "kx_CameraPos")
                builtins_.cameraPos = loc;
            else if (uname == "kx_Viewport")
                builtins_.viewport = loc;
            else if (uname == "kx_Time")
                builtins_.time = loc;
            else if (uname == "kx_FogColor")
                builtins_.fogColor = loc;
            else if (uname == "kx_FogParams")
                builtins_.fogParams = loc;
            else if (uname == "kx_LightDir")
                builtins_.lightDir = loc;
            else if (uname == "kx_Ambient")
                builtins_.ambient = loc;
            // A "kx_" uniform never becomes a material property, even when its name matches none
            // of the above.
            continue;
        }
        if (!uname.starts_with("_")) continue;
        if (type == GL_SAMPLER_2D) {
            // Units are handed out in the order GL lists the samplers. If "_MainTex" comes first
            // and "_ToonMask" second, they get units 0 and 1, and those values stay in the program
            // until it is relinked.
            uniforms_.push_back({ShaderProperty::ToId(uname), loc, UniformKind::Texture, nextUnit});
            glUniform1i(loc, nextUnit);
            ++nextUnit;
        } else if (type == GL_FLOAT_VEC4 && uname.ends_with("_ST")) {
            // Cuts the three characters of "_ST": "_MainTex_ST" becomes "_MainTex", so the sampler
            // and its vector share property id 5. This case has to stand before the plain vec4
            // one, which would otherwise take it as a colour.
            const std::string_view base = std::string_view(uname).substr(0, uname.size() - 3);
            uniforms_.push_back({ShaderProperty::ToId(base), loc, UniformKind::TextureST, -1});
        } else if (type == GL_FLOAT_VEC4) {
            uniforms_.push_back({ShaderProperty::ToId(uname), loc, UniformKind::Color, -1});
        } else if (type == GL_FLOAT) {
            uniforms_.push_back({ShaderProperty::ToId(uname), loc, UniformKind::Float, -1});
        } else if (type == GL_FLOAT_VEC2 || type == GL_FLOAT_VEC3) {
            // Fed from the colour table's leading components.
            uniforms_.push_back({ShaderProperty::ToId(uname), loc,
                                 type == GL_FLOAT_VEC2 ? UniformKind::Vector2 : UniformKind::Vector3, -1});
        }
    }
    return true;
}

// Goes through Prepare each time, so the first use in a new context compiles the shader again.
bool Shader::Use() {
    if (!Prepare()) return false;
    GraphicsDevice::UseProgram(program_);
    return true;
}

// A linear search with string compares; callers that need a location often should keep it and look
// it up again when linkSerial() changes.
int Shader::UniformLocation(std::string_view glslName) const {
    for (const auto& [n, loc] : allUniforms_)
        if (n == glslName) return loc;
    return -1;
}

// Links a throwaway program and deletes it at once, leaving no Shader changed. The helpers write
// to the message only on failure, so it stays empty when the link works. Without a context the
// answer is an error too, not a pass.
std::string Shader::CheckSources(std::string_view name, std::string_view vertexSource,
                                 std::string_view fragmentSource) {
    if (!GraphicsDevice::available()) return "shader '" + std::string(name) + "': no GL context";
    std::string error;
    const GLuint p = Link(name, vertexSource, fragmentSource, error);
    if (p != 0) glDeleteProgram(p);
    return error;
}

}  // namespace kx
