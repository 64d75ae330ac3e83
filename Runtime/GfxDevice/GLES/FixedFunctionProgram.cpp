/*
 * Turns the fixed-function draw state into a linked GL program. BuildFixedFunctionKey sums the
 * state up in a key, FindOrCreateFixedFunctionProgram looks the key up or generates, compiles and
 * links what is missing, and ApplyFixedFunctionProgram binds the result and sets its uniforms.
 * Three maps keep programs, vertex shaders and fragment shaders, each with its own ordering of
 * keys, so different keys can share a shader. The maps own these objects until
 * ClearFixedFunctionCaches.
 */
#include "Runtime/GfxDevice/GLES/FixedFunctionProgram.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/GfxDevice/BuiltinShaderParamValues.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GLES/FixedFunctionShaderGenerator.h"
#include "Runtime/GfxDevice/GLES/GLES20StateCache.h"
#include "Runtime/GfxDevice/GLES/GlesEntryPoints.h"
#include "Runtime/GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"

namespace ffprogram_detail
{
// A default key has a count of 255, which is cut to 8 to keep the stage loops inside the arrays.
int Stages(const FixedFunctionKey& key)
{
    return key.stageCount > int(kFFMaxStages) ? int(kFFMaxStages) : int(key.stageCount);
}

// Per-stage fields, compared for stages below the stage count.
bool LessStages(const FixedFunctionKey& a, const FixedFunctionKey& b)
{
    // The comparators settle stageCount first, so both keys have the same number of stages here.
    // Fields past the count are ignored.
    for (int stage = 0; stage < Stages(a); ++stage)
    {
        const auto left = std::tie(a.texGenModes[stage], a.colorCombiners[stage], a.alphaCombiners[stage]);
        const auto right = std::tie(b.texGenModes[stage], b.colorCombiners[stage], b.alphaCombiners[stage]);
        if (left != right)
            return left < right;
    }
    return false;
}

// Looks at every key field, since a difference in one of them may need another program.
struct ProgramKeyLess
{
    bool operator()(const FixedFunctionKey& a, const FixedFunctionKey& b) const
    {
        const auto left = std::tie(a.lightTypes, a.textureMatrixBits, a.cubeMapMask, a.stageCount, a.lightCount,
                                   a.fogMode, a.alphaTestFunction, a.flags);
        const auto right = std::tie(b.lightTypes, b.textureMatrixBits, b.cubeMapMask, b.stageCount, b.lightCount,
                                    b.fogMode, b.alphaTestFunction, b.flags);
        return left != right ? left < right : LessStages(a, b);
    }
};

// Leaves out the alpha test, which only the fragment shader carries out.
struct VertexKeyLess
{
    bool operator()(const FixedFunctionKey& a, const FixedFunctionKey& b) const
    {
        const auto left = std::tie(a.lightTypes, a.textureMatrixBits, a.cubeMapMask, a.stageCount, a.lightCount,
                                   a.fogMode, a.flags);
        const auto right = std::tie(b.lightTypes, b.textureMatrixBits, b.cubeMapMask, b.stageCount, b.lightCount,
                                    b.fogMode, b.flags);
        return left != right ? left < right : LessStages(a, b);
    }
};

// Leaves out lights, matrices and flags, as the fragment text reads none of them. If the fragment
// generator starts to read another key field, it has to be added here, or keys would share a wrong
// shader.
struct FragmentKeyLess
{
    bool operator()(const FixedFunctionKey& a, const FixedFunctionKey& b) const
    {
        const auto left = std::tie(a.cubeMapMask, a.stageCount, a.fogMode, a.alphaTestFunction);
        const auto right = std::tie(b.cubeMapMask, b.stageCount, b.fogMode, b.alphaTestFunction);
        return left != right ? left < right : LessStages(a, b);
    }
};

struct Caches
{
    std::map<FixedFunctionKey, FixedFunctionProgram*, ProgramKeyLess> programs;
    std::map<FixedFunctionKey, uint32_t, VertexKeyLess> vertexShaders;
    std::map<FixedFunctionKey, uint32_t, FragmentKeyLess> fragmentShaders;
};

Caches& GetCaches()
{
    static Caches caches;
    return caches;
}

struct AttributeLocation
{
    const char* name;
    int location; // -1: bound nowhere
};

// Texture coordinate n sits at location 3 + n. The names have to match the inputs the vertex
// generator writes.
const AttributeLocation kAttributeLocations[] = {
    { "_glesVertex", 0 },          { "_glesColor", 1 },           { "_glesNormal", 2 },
    { "_gles_unused__", -1 },      { "_glesMultiTexCoord0", 3 },  { "_glesMultiTexCoord1", 4 },
    { "_glesMultiTexCoord2", 5 },  { "_glesMultiTexCoord3", 6 },  { "_glesMultiTexCoord4", 7 },
    { "_glesMultiTexCoord5", 8 },  { "_glesMultiTexCoord6", 9 },  { "_glesMultiTexCoord7", 10 },
};

uint32_t CompileShader(GLenum stage, const std::string& text)
{
    const GLuint shader = GL().CreateShader(stage);
    CompileGlslShader(shader, stage == GL_VERTEX_SHADER ? 0 : 1, text);
    return shader;
}
}

using namespace ffprogram_detail;

void BuildFixedFunctionKey(const GLES20StateCache& cache, int fogMode, FixedFunctionKey& key)
{
    key = FixedFunctionKey();
    // The constructor fills the key with 255 bytes, so fields that are built up with OR or
    // compared with 0 have to be cleared here.
    std::fill(key.texGenModes, key.texGenModes + kFFMaxStages, 0);
    key.textureMatrixBits = 0;
    key.cubeMapMask = 0;

    uint16_t flags = 0;
    if (cache.lightingEnabled)
    {
        flags |= kFFLighting;
        key.lightCount = uint8_t(std::clamp(cache.lightCount, 0, int(kGLESMaxLights)));
        // Stays true when there are no lights; the generator checks the light count as well.
        bool allDirectional = true;
        for (int light = 0; light < key.lightCount; ++light)
        {
            const uint32_t type = uint32_t(cache.lightTypes[light]) & 15;
            // Replaces 4 bits of a word that starts as all ones, so unused lights hold the same
            // bits in every key. A spot light followed by a directional one gives 0xFFFFFF10.
            key.lightTypes = (key.lightTypes & ~(15u << (4 * light))) | (type << (4 * light));
            allDirectional = allDirectional && type == 1;
        }
        if (allDirectional)
            flags |= kFFAllLightsDirectional;
        if (cache.separateSpecular)
            flags |= kFFSpecular;
        if (cache.colorMaterial == 1)
            flags |= kFFColorMaterialEmission;
        else if (cache.colorMaterial == 2)
            flags |= kFFColorMaterialAmbientDiffuse;
        else if (cache.colorMaterial != 0)
            ErrorString("Unsupported color material mode");
    }
    else
        key.lightCount = 0;
    if (!cache.vertexColorFlag)
        flags |= kFFNoVertexColor;

    key.stageCount = uint8_t(std::clamp(cache.textureUnitCount, 0, int(kFFMaxStages)));
    for (int stage = 0; stage < key.stageCount; ++stage)
    {
        const TextureUnitCache& unit = cache.textureUnits[stage];
        if (unit.dimension == kTexDimCube)
            key.cubeMapMask |= uint8_t(1u << stage);
        key.colorCombiners[stage] = unit.colorCombiner;
        key.alphaCombiners[stage] = unit.alphaCombiner;
        key.texGenModes[stage] = unit.texGenMode < 0 ? 0 : unit.texGenMode;
        // A texture generation mode turns the matrix on even if it is the identity, because the
        // generated sphere map and object code multiplies by it without asking. Stage 1 owns bits
        // 2 and 3, so a projective matrix there adds 12.
        if (!unit.identityMatrix || key.texGenModes[stage] > 0)
            key.textureMatrixBits |= 1u << (2 * stage);
        if (unit.projective)
            key.textureMatrixBits |= 1u << (2 * stage + 1);
    }
    key.fogMode = int8_t(fogMode < 0 ? 0 : fogMode);
    const uint8_t alphaTest = cache.alphaTestFunction;
    // The shader needs no test when the QCOM extension does it or when the function always passes.
    // Storing 0 for these cases lets their keys share a program.
    key.alphaTestFunction = GetDeviceCaps().hasAlphaTestQCOM || alphaTest == 255 || alphaTest == 8 ? 0 : alphaTest;
    if (cache.primitiveType == 5)
        flags |= kFFPoints;
    key.flags = flags;
}

// Returns an object even when linking fails, with program left at 0. The shaders are only
// borrowed, since other programs may be linked from them too.
FixedFunctionProgram* CreateFixedFunctionProgram(uint32_t vertexShader, uint32_t fragmentShader)
{
    FixedFunctionProgram* program = NewObject<FixedFunctionProgram>(kMemShader);
    program->vertexShader = vertexShader;
    program->fragmentShader = fragmentShader;
    const GLuint name = GL().CreateProgram();
    const int maxAttributes = GetDeviceCaps().maxVertexAttribs;
    // Locations take effect at the next link, so they are set before LinkProgram. With 8
    // attributes available, locations 8 to 10 are not requested.
    for (const AttributeLocation& attribute : kAttributeLocations)
        if (attribute.location >= 0 && attribute.location < maxAttributes)
            GL().BindAttribLocation(name, GLuint(attribute.location), attribute.name);
    GL().AttachShader(name, vertexShader);
    GL().AttachShader(name, fragmentShader);
    GL().LinkProgram(name);
    GLint linked = GL_FALSE;
    GL().GetProgramiv(name, GL_LINK_STATUS, &linked);
    if (linked == GL_FALSE)
    {
        ReportGlslErrors(name, 2, nullptr);
        GL().DeleteProgram(name);
        return program;
    }
    program->program = name;
    // Uniform1i writes to the program in use, so this one has to be bound before the samplers are
    // set.
    UseProgramCached(GetBoundProgramCache(), name);
    EnumerateUniforms(name, program->params, nullptr, false);
    for (int stage = 0; stage < kFFMaxStages; ++stage)
    {
        const std::string sampler = "u_sampler" + std::to_string(stage);
        const GLint location = GL().GetUniformLocation(name, sampler.c_str());
        // Stage number and texture unit are the same. A location of -1 means the linked program
        // has no such sampler.
        if (location != -1)
            GL().Uniform1i(location, stage);
    }
    if (GfxDevice* device = GetRealGfxDevice())
        for (const ProgramConstantBuffer& buffer : program->params.GetConstantBuffers())
            device->RegisterConstantBuffer(buffer.bindIndex, buffer.size);
    InitUniformValueCache(program->uniformValues, program->params, -1, -1);
    return program;
}

// Leaves the two shaders alone, since they belong to the shader caches.
void DestroyFixedFunctionProgram(FixedFunctionProgram* program)
{
    if (program == nullptr)
        return;
    if (program->program != 0)
        GL().DeleteProgram(program->program);
    FreeUniformValueCache(program->uniformValues);
    DeleteObject(program, kMemShader);
}

// A key that differs from a known one only in its alpha test reuses the vertex shader, compiles at
// most a fragment shader and links a new program. The version is in no key, so callers have to
// keep to one version until the caches are cleared.
FixedFunctionProgram* FindOrCreateFixedFunctionProgram(const FixedFunctionKey& key, int version)
{
    Caches& caches = GetCaches();
    auto found = caches.programs.find(key);
    if (found != caches.programs.end())
        return found->second;
    auto vertex = caches.vertexShaders.find(key);
    if (vertex == caches.vertexShaders.end())
        vertex = caches.vertexShaders
                     .emplace(key, CompileShader(GL_VERTEX_SHADER, GenerateFixedFunctionVertexSource(key, version)))
                     .first;
    auto fragment = caches.fragmentShaders.find(key);
    if (fragment == caches.fragmentShaders.end())
        fragment = caches.fragmentShaders
                       .emplace(key, CompileShader(GL_FRAGMENT_SHADER, GenerateFixedFunctionFragmentSource(key, version)))
                       .first;
    FixedFunctionProgram* program = CreateFixedFunctionProgram(vertex->second, fragment->second);
    caches.programs.emplace(key, program);
    return program;
}

void ApplyFixedFunctionProgram(FixedFunctionProgram& program, const BuiltinShaderParamValues& builtins)
{
    UseProgramCached(GetBoundProgramCache(), program.program);
    ApplyValueParams(program.uniformValues, program.params, &builtins, nullptr);
}

// Pointers from FindOrCreateFixedFunctionProgram are dead afterwards. Shaders can go first,
// because GL keeps a deleted shader until the programs it is attached to are gone.
void ClearFixedFunctionCaches()
{
    Caches& caches = GetCaches();
    for (auto& entry : caches.vertexShaders)
        GL().DeleteShader(entry.second);
    for (auto& entry : caches.fragmentShaders)
        GL().DeleteShader(entry.second);
    for (auto& entry : caches.programs)
        DestroyFixedFunctionProgram(entry.second);
    caches.programs.clear();
    caches.vertexShaders.clear();
    caches.fragmentShaders.clear();
}

FixedFunctionCacheSizes GetFixedFunctionCacheSizes()
{
    const Caches& caches = GetCaches();
    return { int(caches.programs.size()), int(caches.vertexShaders.size()), int(caches.fragmentShaders.size()) };
}
