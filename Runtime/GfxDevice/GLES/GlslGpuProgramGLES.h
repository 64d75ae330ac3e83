#pragma once
// The program object of the OpenGL ES devices, made from a "!!GLES" text that
// holds both stages. It splits the text, binds the vertex attributes to fixed
// locations, compiles and links (or loads a cached binary) and describes its
// uniforms in a parameter set. Fog is added on first use: each fog mode 1-3
// gets a GL program of its own built from fog-patched texts.

#include <cstdint>
#include <string>

#include "Runtime/GfxDevice/GLES/UniformValueCache.h"
#include "Runtime/GfxDevice/GpuProgram.h"

class ProgramCreateResult;
class ProgramParamSet;
class SortedIntSet;
class VertexChannelBinding;
class BuiltinShaderParamValues;

class GlslGpuProgramGLES : public GpuProgramGL
{
public:
    // text is the program text after its header.
    GlslGpuProgramGLES(const std::string& text, ProgramCreateResult& result);
    ~GlslGpuProgramGLES() override;

    // The fog mode when its program exists or was built now, else 0. params is
    // the parameter set kept for that fog mode; channels the program's binding.
    int CreateFogVariant(int fogMode, ProgramParamSet& params, const VertexChannelBinding& channels);
    // Binds the program of the device's fog mode and sets its uniforms and
    // textures from the value buffer; returns the fog mode applied. A fog mode
    // without a program draws with the fog-mode-0 program and no fog.
    int ApplyGpuProgramGLES(const ProgramParamSet& params, const uint8_t* valueBuffer);
    void ApplyGpuProgram(const ProgramParamSet&, const uint8_t*) override {}

    const std::string& GetVertexText() const { return m_VertexText; }
    UniformValueCache& GetUniformCache(int fogMode) { return m_UniformCaches[fogMode]; }
    uint32_t GetVertexShader(int fogMode) const { return m_VertexShaders[fogMode]; }
    uint32_t GetFragmentShader(int fogMode) const { return m_FragmentShaders[fogMode]; }
    bool HasFogFailed(int fogMode) const { return m_FogFailed[fogMode]; }
    int GetFogColorLocation(int fogMode) const { return m_FogColorLocations[fogMode]; }
    int GetFogParamsLocation(int fogMode) const { return m_FogParamsLocations[fogMode]; }

private:
    bool Create(const std::string& text, VertexChannelBinding& channels);
    bool CompileAndLinkVariant(int fogMode, const std::string& vertexText, const std::string& fragmentText,
                               VertexChannelBinding* channels);
    bool TryProgramBinary(int fogMode, const std::string& entryName, const std::string& vertexText,
                          VertexChannelBinding* channels);
    bool BindAttributesForVariant(int fogMode, const std::string& vertexText, VertexChannelBinding* channels);
    void FillParams(uint32_t program, ProgramParamSet& params, SortedIntSet* propertyIDs);
    void DeleteVariant(int fogMode);

    UniformValueCache m_UniformCaches[kFogModeCount];
    std::string m_VertexText;
    uint32_t m_VertexShaders[kFogModeCount] = {0, 0, 0, 0};
    uint32_t m_FragmentShaders[kFogModeCount] = {0, 0, 0, 0};
    int32_t m_FogColorLocations[kFogModeCount] = {-1, -1, -1, -1};
    int32_t m_FogParamsLocations[kFogModeCount] = {-1, -1, -1, -1};
    bool m_FogFailed[kFogModeCount] = {false, false, false, false};
};

// The helpers of program building, shared with the fixed-function programs.
// Binds every attribute of the fixed table that the text uses (and the tangent);
// false after "Shader uses too many vertex attributes for this platform".
bool BindVertexAttributes(const std::string& vertexText, VertexChannelBinding& channels, uint32_t program);
// Binds every active attribute of baseProgram to the same location on newProgram.
void CopyAttributeBindings(uint32_t newProgram, uint32_t baseProgram);
// stage 0 vertex, 1 fragment; reports the log on failure.
bool CompileGlslShader(uint32_t shader, int stage, const std::string& text);
// kind 0 vertex, 1 fragment (shader logs), 2 program log; text may be null.
void ReportGlslErrors(uint32_t object, int kind, const char* text);
// Adds the program's uniforms to the set; with bindSamplers each sampler gets the next texture unit.
void EnumerateUniforms(uint32_t program, ProgramParamSet& params, SortedIntSet* propertyIDs, bool bindSamplers);
// The property name of a built-in GLSL name, or null.
const char* MapBuiltinUniformName(const char* name);
// Sets the set's own value parameters from the value buffer (or, without one,
// from the built-in block); returns the cursor after the value parameters.
const uint8_t* ApplyValueParams(UniformValueCache& cache, const ProgramParamSet& params,
                                const BuiltinShaderParamValues* builtinBlock, const uint8_t* cursor);
