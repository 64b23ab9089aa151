#pragma once
// A GLSL 330 core program made of a vertex and a fragment stage. It compiles on first use (a GL
// context must be current then) and again after a new context is created.
//
// Uniforms named like material properties ("_Color", "_MainTex", "_MainTex_ST") are found at link
// time and fed from materials; uniforms named "kx_*" are the renderer's (matrices, fog, light).
// A failed compile or link is logged once, naming the shader and the stage, and the shader draws
// nothing until its sources change.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace kx {

class Shader {
public:
    // What a material-fed uniform takes.
    enum class UniformKind { Float, Color, Vector2, Vector3, Texture, TextureST };
    struct Uniform {
        int property;  // ShaderProperty id ("_MainTex" for both its sampler and its _ST)
        int location;
        UniformKind kind;
        int textureUnit;  // Texture only
    };
    // Locations of the renderer's own uniforms; -1 when the program does not use one.
    struct Builtins {
        int model = -1, viewProj = -1, normalMatrix = -1, cameraPos = -1, viewport = -1, time = -1;
        int fogColor = -1, fogParams = -1, lightDir = -1, ambient = -1;
    };

    Shader(std::string name, std::string vertexSource, std::string fragmentSource);
    ~Shader();
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    // Compiles and links if that has not been done in the current context. False when it failed
    // (error() says why) or when there is no context.
    bool Prepare();
    // Makes the program current (after Prepare). False when it cannot be used.
    bool Use();

    const std::string& name() const { return name_; }
    const std::string& error() const { return error_; }
    unsigned program() const { return program_; }
    const std::vector<Uniform>& uniforms() const { return uniforms_; }
    const Builtins& builtins() const { return builtins_; }
    // The location of any active uniform by its GLSL name; -1 when absent. Not for hot paths.
    int UniformLocation(std::string_view glslName) const;
    // Changes every time the program is (re)linked, so callers can re-upload per-program state.
    std::uint32_t linkSerial() const { return linkSerial_; }

    // The compile/link steps as a pure function of sources, for tests and tools: an empty string
    // when the program links, else the message Prepare would log.
    static std::string CheckSources(std::string_view name, std::string_view vertexSource,
                                    std::string_view fragmentSource);

private:
    void Release();
    bool Build();

    std::string name_;
    std::string vertexSource_;
    std::string fragmentSource_;
    std::string error_;
    unsigned program_ = 0;
    std::uint32_t generation_ = 0;
    std::uint32_t linkSerial_ = 0;
    bool failed_ = false;
    std::vector<Uniform> uniforms_;
    std::vector<std::pair<std::string, int>> allUniforms_;
    Builtins builtins_;
};

}  // namespace kx
