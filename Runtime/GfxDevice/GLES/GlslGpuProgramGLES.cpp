/*
 * Builds GLSL programs for OpenGL ES, one variant per fog mode, and uploads their uniform values
 * and textures. The constructor splits the source, compiles and links mode 0, then lists its
 * uniforms into the parameter set; CreateFogVariant later patches the kept source and does the
 * same for another mode. Both go through CompileAndLinkVariant, which tries a stored program
 * binary first where the device has that cache. ApplyGpuProgramGLES picks the variant for the
 * device's fog mode and reads a packed value buffer whose order has to match the parameter set.
 * Variants copy the attribute locations of mode 0, so mode 0 has to be linked first.
 */
#include "Runtime/GfxDevice/GLES/GlslGpuProgramGLES.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES30.h"
#include "Runtime/GfxDevice/GLES/GlesEntryPoints.h"
#include "Runtime/GfxDevice/GLES/GlslProgramText.h"
#include "Runtime/GfxDevice/GLES/ProgramBinaryCache.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/GfxDevice/PatchShaderFog.h"
#include "Runtime/GfxDevice/Programs/ProgramCreateResult.h"
#include "Runtime/GfxDevice/TexturePropertyRecord.h"
#include "Runtime/GfxDevice/VertexChannelBinding.h"
#include "Runtime/GfxDevice/VertexChannels.h"
#include "Runtime/GfxDevice/GLSLSource.h"
#include "Runtime/Shaders/CurrentShaderName.h"
#include "Runtime/Shaders/FastPropertyName.h"

namespace glslprogram_detail
{
// Ties a GLSL attribute name to its fixed GL location and, where there is one, to the vertex
// channel that feeds it through the given shader input. A row with a location but no channel is
// bound in GL and records nothing in the channel binding.
struct AttributeRow
{
    const char* name;
    int location; // -1: none
    int channel;  // -1: none
    int input;
};

// The unused row takes input 4 but no location, so the location is input - 1 before it and input -
// 2 after it: normals are input 3 at location 2, the first texture coordinate is input 5 at
// location 3.
const AttributeRow kAttributes[] = {
    { "_glesVertex", 0, kVertexChannelVertex, 1 },
    { "_glesColor", 1, kVertexChannelColor, 2 },
    { "_glesNormal", 2, kVertexChannelNormal, 3 },
    { "_gles_unused__", -1, -1, 4 },
    { "_glesMultiTexCoord0", 3, kVertexChannelTexCoord0, 5 },
    { "_glesMultiTexCoord1", 4, kVertexChannelTexCoord1, 6 },
    { "_glesMultiTexCoord2", 5, -1, 7 },
    { "_glesMultiTexCoord3", 6, -1, 8 },
    { "_glesMultiTexCoord4", 7, -1, 9 },
    { "_glesMultiTexCoord5", 8, -1, 10 },
    { "_glesMultiTexCoord6", 9, -1, 11 },
    { "_glesMultiTexCoord7", 10, -1, 12 },
};

const char kTangentAttribute[] = "_glesTANGENT";
// Inputs 7 to 11 belong to the rows _glesMultiTexCoord2 to 6, which have no channel of their own.
// A tangent travels in one of them, at locations 5 to 9.
const int kFirstTangentInput = 7;
const int kLastTangentInput = 11;
// Attribute location of a tangent bound to shader input i.
const int kTangentLocationOffset = 2;

struct UniformNameRow
{
    const char* glslName;
    const char* propertyName;
};

// Rows are compared as whole strings, so gl_ModelViewMatrix and its longer relatives can stand in
// any order.
const UniformNameRow kBuiltinUniformNames[] = {
    { "gl_ProjectionMatrix", "glstate_matrix_projection" },
    { "gl_NormalMatrix", "_glesNormalMatrix" },
    { "gl_ModelViewProjectionMatrix", "glstate_matrix_mvp" },
    { "gl_ModelViewMatrixTranspose", "glstate_matrix_transpose_modelview0" },
    { "gl_ModelViewMatrixInverseTranspose", "glstate_matrix_invtrans_modelview0" },
    { "gl_ModelViewMatrix", "glstate_matrix_modelview0" },
    { "gl_TextureMatrix0", "glstate_matrix_texture0" },
    { "gl_TextureMatrix1", "glstate_matrix_texture1" },
    { "gl_TextureMatrix2", "glstate_matrix_texture2" },
    { "gl_TextureMatrix3", "glstate_matrix_texture3" },
    { "gl_TextureMatrix4", "glstate_matrix_texture4" },
    { "gl_TextureMatrix5", "glstate_matrix_texture5" },
    { "gl_TextureMatrix6", "glstate_matrix_texture6" },
    { "gl_TextureMatrix7", "glstate_matrix_texture7" },
    { "_glesLightSource[0].diffuse", "zelvo_LightColor0" },
    { "_glesLightSource[1].diffuse", "zelvo_LightColor1" },
    { "_glesLightSource[2].diffuse", "zelvo_LightColor2" },
    { "_glesLightSource[3].diffuse", "zelvo_LightColor3" },
    { "_glesLightSource[0].position", "zelvo_LightPosition0" },
    { "_glesLightSource[1].position", "zelvo_LightPosition1" },
    { "_glesLightSource[2].position", "zelvo_LightPosition2" },
    { "_glesLightSource[3].position", "zelvo_LightPosition3" },
    { "_glesLightSource[0].spotDirection", "zelvo_SpotDirection0" },
    { "_glesLightSource[1].spotDirection", "zelvo_SpotDirection1" },
    { "_glesLightSource[2].spotDirection", "zelvo_SpotDirection2" },
    { "_glesLightSource[3].spotDirection", "zelvo_SpotDirection3" },
    { "_glesLightSource[0].atten", "zelvo_LightAtten0" },
    { "_glesLightSource[1].atten", "zelvo_LightAtten1" },
    { "_glesLightSource[2].atten", "zelvo_LightAtten2" },
    { "_glesLightSource[3].atten", "zelvo_LightAtten3" },
    { "_glesLightModel.ambient", "glstate_lightmodel_ambient" },
};

// Both fog uniforms are set by ApplyGpuProgramGLES from the device's fog state, not from the value
// buffer, so EnumerateUniforms leaves them out of the parameter set.
const char kFogParamsUniform[] = "_zelvo_FogParams";
const char kFogColorUniform[] = "_zelvo_FogColor";

const GLenum kSampler3D = 0x8B5F;
const GLenum kSampler2DShadow = 0x8B62;
const GLenum kSamplerCubeShadow = 0x8DC5;
const GLenum kUniformOffset = 0x8A3B;
const GLenum kUniformBlockIndex = 0x8A3A;
const GLenum kActiveUniformBlocks = 0x8A36;
const GLenum kUniformBlockDataSize = 0x8A40;

// EnumerateUniforms lets GL use 8 bytes less than this, which leaves room for an element suffix:
// 1016 characters plus "[98]" and the terminator come to 1021 bytes.
const int kUniformNameBytes = 1024;
const int kAttributeNameBytes = 256;
const int kInfoLogBytes = 4096;
const int kMaxArraySize = 99;

// Natural-exponent fog through exp2: 1/ln 2 and its square root.
const float kFogExp2Scale = 1.2011224f;
// A density of 0.5 becomes about 0.7213 with this factor, and 2 to the power -0.7213 z equals e to
// the power -0.5 z.
const float kFogExpScale = 1.442695f;

const char* ShaderName()
{
    return Tintforge::GetCurrentShaderName().c_str();
}

void LogError(const std::string& message)
{
    ErrorString(message);
}

bool Contains(const std::string& text, const char* what)
{
    return text.find(what) != std::string::npos;
}

// What the parameter set needs to know of a GL uniform type. A vector is one row of 1 to 4
// columns; a sampler carries only its dimension, with the other fields 0.
struct UniformType
{
    enum Kind { kVector, kMatrix, kSampler, kIgnored } kind;
    int valueType;
    int rows;
    int columns;
    int dimension;
};

// Shadow samplers take the dimension of the plain sampler of the same shape. Types without a case,
// such as GL_FLOAT_MAT2, come back as kIgnored and EnumerateUniforms drops them.
UniformType ClassifyUniform(GLenum type)
{
    switch (type)
    {
    case GL_FLOAT: return { UniformType::kVector, kProgramValueFloat, 1, 1, 0 };
    case GL_FLOAT_VEC2: return { UniformType::kVector, kProgramValueFloat, 1, 2, 0 };
    case GL_FLOAT_VEC3: return { UniformType::kVector, kProgramValueFloat, 1, 3, 0 };
    case GL_FLOAT_VEC4: return { UniformType::kVector, kProgramValueFloat, 1, 4, 0 };
    case GL_INT: return { UniformType::kVector, kProgramValueInt, 1, 1, 0 };
    case GL_INT_VEC2: return { UniformType::kVector, kProgramValueInt, 1, 2, 0 };
    case GL_INT_VEC3: return { UniformType::kVector, kProgramValueInt, 1, 3, 0 };
    case GL_INT_VEC4: return { UniformType::kVector, kProgramValueInt, 1, 4, 0 };
    case GL_BOOL: return { UniformType::kVector, kProgramValueBool, 1, 1, 0 };
    case GL_BOOL_VEC2: return { UniformType::kVector, kProgramValueBool, 1, 2, 0 };
    case GL_BOOL_VEC3: return { UniformType::kVector, kProgramValueBool, 1, 3, 0 };
    case GL_BOOL_VEC4: return { UniformType::kVector, kProgramValueBool, 1, 4, 0 };
    case GL_FLOAT_MAT3: return { UniformType::kMatrix, kProgramValueFloat, 3, 3, 0 };
    case GL_FLOAT_MAT4: return { UniformType::kMatrix, kProgramValueFloat, 4, 4, 0 };
    case GL_SAMPLER_2D: return { UniformType::kSampler, 0, 0, 0, 2 };
    case kSampler3D: return { UniformType::kSampler, 0, 0, 0, 3 };
    case GL_SAMPLER_CUBE: return { UniformType::kSampler, 0, 0, 0, 4 };
    case kSampler2DShadow: return { UniformType::kSampler, 0, 0, 0, 2 };
    case kSamplerCubeShadow: return { UniformType::kSampler, 0, 0, 0, 4 };
    default: return { UniformType::kIgnored, 0, 0, 0, 0 };
    }
}

// The location is a GL uniform location when constantBuffer is -1, otherwise a byte offset within
// that uniform block. Samplers must not get here: whatever is not a vector is recorded as a float
// matrix.
void AddValueUniform(ProgramParamSet& params, const UniformType& type, int location, const char* propertyName,
                     int constantBuffer, SortedIntSet* propertyIDs)
{
    if (type.kind == UniformType::kVector)
        params.AddVectorParam(location, type.valueType, type.columns, propertyName, constantBuffer, propertyIDs);
    else
        params.AddMatrixParam(location, kProgramValueFloat, propertyName, type.rows, type.columns, constantBuffer,
                              propertyIDs);
}

// One parameter per element, named by the array name and the bare index.
void AddArrayUniform(uint32_t program, ProgramParamSet& params, const UniformType& type, char* name,
                     size_t elementPosition, int size, int constantBuffer, SortedIntSet* propertyIDs)
{
    // The name buffer is rewritten in place. For _Colors with elementPosition 7, element 1 is
    // looked up in GL as _Colors[1] and recorded as _Colors1. Afterwards the buffer holds the last
    // element's name, so the caller cannot use it as the base name any more.
    for (int element = 0; element < size; ++element)
    {
        std::snprintf(name + elementPosition, kUniformNameBytes - elementPosition, "[%d]", element);
        const int location = GL().GetUniformLocation(program, name);
        std::snprintf(name + elementPosition, kUniformNameBytes - elementPosition, "%d", element);
        AddValueUniform(params, type, location, name, constantBuffer, propertyIDs);
    }
}

void EnumerateUniformBlocks(uint32_t program, ProgramParamSet& params)
{
    std::vector<ProgramConstantBuffer>& buffers = params.GetConstantBuffers();
    // Cleared first, so that filling a set again does not keep the blocks of an earlier program.
    buffers.clear();
    GLint blockCount = 0;
    GL().GetProgramiv(program, kActiveUniformBlocks, &blockCount);
    buffers.reserve(size_t(std::max(blockCount, 0)));
    for (GLint block = 0; block < blockCount; ++block)
    {
        char name[kUniformNameBytes] = {};
        GL().GetActiveUniformBlockName(program, GLuint(block), kUniformNameBytes, nullptr, name);
        GLint size = 0;
        GL().GetActiveUniformBlockiv(program, GLuint(block), kUniformBlockDataSize, &size);
        ProgramConstantBuffer buffer;
        buffer.nameID = Tintforge::GetPropertyID(name).index;
        buffer.size = size;
        // The block index is at once the position in the vector, the bindIndex and the GL binding
        // point, so the index EnumerateUniforms reads for a block member identifies the buffer in
        // all three senses.
        buffer.bindIndex = block;
        buffers.push_back(buffer);
        GL().UniformBlockBinding(program, GLuint(block), GLuint(block));
    }
}
}

using namespace glslprogram_detail;

// Null means that the name has no mapping; EnumerateUniforms then keeps the GLSL name.
const char* MapBuiltinUniformName(const char* name)
{
    for (const UniformNameRow& row : kBuiltinUniformNames)
        if (std::strcmp(row.glslName, name) == 0)
            return row.propertyName;
    return nullptr;
}

// Assigns the fixed attribute locations and records in channels which vertex channel feeds an
// input. Has to run before the program is linked, because glBindAttribLocation takes effect only
// at the next link. Attributes are found by searching the source text, not by asking GL. False
// means that a location lies beyond the device's limit; bindings made for earlier rows remain.
bool BindVertexAttributes(const std::string& vertexText, VertexChannelBinding& channels, uint32_t program)
{
    const int maxAttributes = GetDeviceCaps().maxVertexAttribs;
    for (const AttributeRow& row : kAttributes)
    {
        if (row.location < 0 || !Contains(vertexText, row.name))
            continue;
        if (row.location >= maxAttributes)
        {
            LogError("Shader uses too many vertex attributes for this platform");
            return false;
        }
        GL().BindAttribLocation(program, GLuint(row.location), row.name);
        if (row.channel >= 0)
            channels.Bind(row.channel, row.input);
    }
    // One mention of TANGENT is not enough: a second has to follow, such as a use after the
    // declaration.
    const size_t firstTangent = vertexText.find("TANGENT");
    if (firstTangent != std::string::npos && vertexText.find("TANGENT", firstTangent + 1) != std::string::npos)
    {
        // A second binding (after a missed program binary) keeps the tangent where the first put it.
        int tangentInput = -1;
        for (int input = kFirstTangentInput; input <= kLastTangentInput && tangentInput < 0; ++input)
            if (channels.GetChannelOfInput(input) == kVertexChannelTangent)
                tangentInput = input;
        // A first binding takes the lowest free input. With input 7 free, the tangent goes to
        // location 5.
        for (int input = kFirstTangentInput; input <= kLastTangentInput && tangentInput < 0; ++input)
            if (channels.GetChannelOfInput(input) == -1)
                tangentInput = input;
        if (tangentInput >= 0)
        {
            channels.Bind(kVertexChannelTangent, tangentInput);
            GL().BindAttribLocation(program, GLuint(tangentInput - kTangentLocationOffset), kTangentAttribute);
        }
    }
    return true;
}

// Gives a fog variant the locations of the mode 0 program, so that the channels recorded for mode
// 0 fit it too. The base program has to be linked, since its active attributes are known only
// then; the bindings count from the new program's next link.
void CopyAttributeBindings(uint32_t newProgram, uint32_t baseProgram)
{
    GLint count = 0;
    GL().GetProgramiv(baseProgram, GL_ACTIVE_ATTRIBUTES, &count);
    for (GLint i = 0; i < count; ++i)
    {
        char name[kAttributeNameBytes] = {};
        GLint size = 0;
        GLenum type = 0;
        GL().GetActiveAttrib(baseProgram, GLuint(i), kAttributeNameBytes, nullptr, &size, &type, name);
        const GLint location = GL().GetAttribLocation(baseProgram, name);
        // Built-in inputs such as gl_VertexID can be listed as active but have no location, and GL
        // does not let them be bound.
        if (location != -1)
            GL().BindAttribLocation(newProgram, GLuint(location), name);
    }
}

// Prints the info log of a shader (kind 0 vertex, 1 fragment) or of a program (kind 2); other
// kinds are ignored. A non-null text puts the shader name and the source in front of the log. An
// empty log prints nothing, not even the shader name.
void ReportGlslErrors(uint32_t object, int kind, const char* text)
{
    if (kind < 0 || kind > 2)
        return;
    // Zeroed, so that a GL call which writes nothing reads as an empty log.
    char log[kInfoLogBytes] = {};
    if (kind == 2)
        GL().GetProgramInfoLog(object, kInfoLogBytes, nullptr, log);
    else
        GL().GetShaderInfoLog(object, kInfoLogBytes, nullptr, log);
    log[kInfoLogBytes - 1] = '\0';
    if (log[0] == '\0')
        return;
    if (text != nullptr)
    {
        LogError(FormatString("-------- %s\n", ShaderName()));
        LogError(FormatString("-------- failed compiling %s:\n", kind == 0 ? "vertex program" : "fragment shader"));
        PrintConsoleLines(text, -1);
    }
    LogError(FormatString("-------- GLSL error: %s\n\n", log));
}

// The stage is 0 for vertex and 1 for fragment, the same numbers ReportGlslErrors takes as its
// kind. The null length array makes GL read the source up to its terminator.
bool CompileGlslShader(uint32_t shader, int stage, const std::string& text)
{
    const char* source = text.c_str();
    GL().ShaderSource(shader, 1, &source, nullptr);
    GL().CompileShader(shader);
    GLint compiled = GL_FALSE;
    GL().GetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled == GL_FALSE)
        ReportGlslErrors(shader, stage, source);
    return compiled != GL_FALSE;
}

// Records the program's active uniforms in params. With bindSamplers the program has to be the one
// in use, since glUniform1i writes to the current program; without it samplers are skipped.
void EnumerateUniforms(uint32_t program, ProgramParamSet& params, SortedIntSet* propertyIDs, bool bindSamplers)
{
    // Blocks need the capability as well as the three entry points. They are listed before the
    // uniforms, so a member's buffer entry exists by the time the member is added.
    const bool blocks = GetDeviceCaps().useUniformBlocks && GL().GetActiveUniformBlockName != nullptr
        && GL().GetActiveUniformBlockiv != nullptr && GL().UniformBlockBinding != nullptr;
    if (blocks)
        EnumerateUniformBlocks(program, params);

    GLint count = 0;
    GL().GetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i)
    {
        char name[kUniformNameBytes] = {};
        GLsizei length = 0;
        GLint size = 0;
        GLenum glType = 0;
        GL().GetActiveUniform(program, GLuint(i), kUniformNameBytes - 8, &length, &size, &glType, name);
        // The length is used as an index next, so it is held to 1016, inside the 1024 bytes.
        length = std::clamp(length, 0, kUniformNameBytes - 8);
        name[length] = '\0';
        if (std::strcmp(name, kFogParamsUniform) == 0 || std::strcmp(name, kFogColorUniform) == 0)
            continue;
        if (std::strncmp(name, "gl_", 3) == 0)
            continue;

        int location = GL().GetUniformLocation(program, name);
        int constantBuffer = -1;
        // A location of -1 can mean a member of a uniform block. The variable is then reused for
        // the member's byte offset, and constantBuffer gets its block index. Without block support
        // the uniform is skipped.
        if (location == -1)
        {
            if (!blocks || GL().GetActiveUniformsiv == nullptr)
                continue;
            const GLuint index = GLuint(i);
            GL().GetActiveUniformsiv(program, 1, &index, kUniformOffset, &location);
            GL().GetActiveUniformsiv(program, 1, &index, kUniformBlockIndex, &constantBuffer);
        }

        const UniformType type = ClassifyUniform(glType);
        if (type.kind == UniformType::kIgnored)
            continue;

        bool endsWithIndex = false;
        const bool isArray = IsArrayUniformName(name, length, size, &endsWithIndex);
        size_t elementPosition = size_t(length);
        if (isArray)
        {
            if (size >= 100)
            {
                LogError("GLSL: array sizes larger than 99 not supported");
                size = kMaxArraySize;
            }
            if (endsWithIndex)
            {
                // Turns a trailing "[0]" into a plain 0: _Colors[0] has length 10, so position 7
                // is overwritten and the name becomes _Colors0. An array of one element is
                // recorded under that name, in line with the names AddArrayUniform gives. The
                // location was read earlier, while the name was still the one GL knows.
                elementPosition = size_t(length) - 3;
                std::strcpy(name + elementPosition, "0");
            }
        }
        const char* mapped = MapBuiltinUniformName(name);
        const char* propertyName = mapped != nullptr ? mapped : name;

        if (type.kind == UniformType::kSampler)
        {
            if (!bindSamplers)
                continue;
            // The number of textures recorded so far is the next free unit: 0, then 1, and so on.
            // The program keeps the unit from here on, and ApplyGpuProgramGLES binds the texture
            // to the same one.
            const int unit = int(params.GetTextureParams().size());
            GL().Uniform1i(location, unit);
            params.AddTextureParam(unit, -1, propertyName, type.dimension, propertyIDs);
        }
        else if (size < 2)
            AddValueUniform(params, type, location, propertyName, constantBuffer, propertyIDs);
        else
            AddArrayUniform(program, params, type, name, elementPosition, size, constantBuffer, propertyIDs);
    }
}

// Uploads values to the program in use and returns the read position after them. With a cursor,
// values come from the packed buffer: first the plain parameters, then those of the constant
// buffers. With a null cursor they come from builtinBlock, the constant buffers are left alone and
// the result is null. Nothing in the buffer names a value, so the parameters have to be walked in
// the order in which it was written.
const uint8_t* ApplyValueParams(UniformValueCache& cache, const ProgramParamSet& params,
                                const BuiltinShaderParamValues* builtinBlock, const uint8_t* cursor)
{
    const_cast<ProgramParamSet&>(params).EnsureReady();
    typedef void (*SetCached)(UniformValueCache&, int, int, const float*);
    static const SetCached kSetters[4] = { &SetUniformCached1, &SetUniformCached2, &SetUniformCached3,
                                           &SetUniformCached4 };
    for (const ProgramValueParam& param : params.GetValueParams())
    {
        // The mask clears the top two bits, so the index cannot be negative and only its upper
        // bound is tested. A parameter beyond the builtin range is skipped, and its uniform keeps
        // its value.
        const int builtinIndex = int(uint32_t(param.nameID) & 0x3FFFFFFFu);
        if (param.IsVector())
        {
            float values[4];
            if (cursor != nullptr)
            {
                std::memcpy(values, cursor, sizeof(values));
                // A vector takes a whole slot whatever its column count, so the step does not
                // depend on the type.
                cursor += kProgramVectorBytes;
            }
            else if (builtinBlock != nullptr && builtinIndex < kBuiltinVectorParamCount)
                std::memcpy(values, builtinBlock->GetVectorParam(builtinIndex).GetPtr(), sizeof(values));
            else
                continue;
            // Clamped because it picks the setter: 3 columns use kSetters[2]. Int and bool values
            // share the flag 1.
            const int columns = std::clamp(int(param.columns), 1, 4);
            kSetters[columns - 1](cache, param.type != kProgramValueFloat ? 1 : 0, param.index, values);
            continue;
        }
        float matrix[16];
        if (cursor != nullptr)
        {
            // A matrix is stored as its float count followed by that many floats. Sixteen floats
            // move the cursor by 4 + 64 = 68 bytes; with fewer, the remaining elements are zero.
            int32_t count = 0;
            std::memcpy(&count, cursor, sizeof(count));
            cursor += sizeof(count);
            count = std::clamp(count, 0, 16);
            std::memset(matrix, 0, sizeof(matrix));
            std::memcpy(matrix, cursor, size_t(count) * sizeof(float));
            cursor += size_t(count) * sizeof(float);
        }
        else if (builtinBlock != nullptr && builtinIndex < kBuiltinMatrixParamCount)
            std::memcpy(matrix, builtinBlock->GetMatrixParam(builtinIndex).GetPtr(), sizeof(matrix));
        else
            continue;
        if (param.rows == 3 && param.columns == 3)
        {
            // Drops the last row and column of the column-major 4x4 matrix: elements 3, 7 and 11
            // to 15 are not used. Unlike vectors, matrices are sent to GL on each call, past the
            // value cache.
            const float upperLeft[9] = { matrix[0], matrix[1], matrix[2], matrix[4], matrix[5],
                                         matrix[6], matrix[8], matrix[9], matrix[10] };
            GL().UniformMatrix3fv(param.index, 1, GL_FALSE, upperLeft);
        }
        else
            GL().UniformMatrix4fv(param.index, 1, GL_FALSE, matrix);
    }
    // Constant-buffer values reach the GL through the 3.0 device's uniform
    // buffers (each value at its offset in the block); elsewhere they are stepped over.
    GfxDevice* real = GetRealGfxDevice();
    // The cast is valid only when the renderer says that the device is the 3.0 one.
    GfxDeviceGLES30* blocks = real != nullptr && real->GetRenderer() == kGfxRendererOpenGLES30
        ? static_cast<GfxDeviceGLES30*>(real)
        : nullptr;
    if (cursor != nullptr)
        for (const ProgramConstantBuffer& buffer : params.GetConstantBuffers())
        {
            // A null target only stops the writing. The cursor still moves past the block's
            // values, or the texture slots behind them would be read from the wrong place.
            GfxDeviceGLES30::UniformBuffer* target =
                blocks != nullptr ? blocks->FindUniformBuffer(buffer.bindIndex, buffer.size) : nullptr;
            for (const ProgramValueParam& param : buffer.valueParams)
            {
                if (param.IsVector())
                {
                    // Here param.index is the byte offset in the block. A vector of three columns
                    // writes 12 bytes there, while the cursor moves on by the whole slot.
                    if (target != nullptr)
                        blocks->WriteUniformBuffer(*target, param.index, cursor,
                                                   std::clamp(int(param.columns), 1, 4) * int(sizeof(float)));
                    cursor += kProgramVectorBytes;
                    continue;
                }
                int32_t count = 0;
                std::memcpy(&count, cursor, sizeof(count));
                count = std::max(count, 0);
                if (target != nullptr)
                    blocks->WriteUniformBuffer(*target, param.index, cursor + sizeof(count),
                                               count * int(sizeof(float)));
                cursor += sizeof(count) + size_t(count) * sizeof(float);
            }
        }
    return cursor;
}

// Compiles fog mode 0 and fills result with its channels and parameters. m_NotSupported is set
// before the work and cleared only at the end, so a return after a failure leaves the program
// marked unsupported. Empty text returns before that and creates no GL object.
GlslGpuProgramGLES::GlslGpuProgramGLES(const std::string& text, ProgramCreateResult& result)
{
    result.perFogParams = true;
    m_Kind = kGpuProgramKindGLSL;
    if (text.empty())
        return;
    m_NotSupported = true;
    VertexChannelBinding& channels = result.GetChannels();
    if (!Create(text, channels))
    {
        ConsolePrintf("Warning: Creation of shader '%s' failed.", ShaderName());
        return;
    }
    ProgramParamSet& params = result.GetParams();
    FillParams(m_GLPrograms[0], params, result.propertyIDs);
    // Mode 0 has no fog uniforms to set, hence the two locations of -1.
    InitUniformValueCache(m_UniformCaches[0], params, -1, -1);
    // Checked only now, since the samplers in use are known only from the linked program.
    if (int(params.GetTextureParams().size()) > GetDeviceCaps().maxTextureUnits)
    {
        ConsolePrintf("Warning: Shader '%s' exceeds the number of texture image units, marking as unsupported.",
                      ShaderName());
        return;
    }
    m_NotSupported = false;
}

GlslGpuProgramGLES::~GlslGpuProgramGLES()
{
    for (int mode = 0; mode < kFogModeCount; ++mode)
    {
        DeleteVariant(mode);
        FreeUniformValueCache(m_UniformCaches[mode]);
    }
}

// Releases one mode's GL objects and resets their names to 0. Zero names are skipped, so a second
// call, as from the destructor after a failed fog variant, does nothing.
void GlslGpuProgramGLES::DeleteVariant(int fogMode)
{
    if (m_VertexShaders[fogMode] != 0)
        GL().DeleteShader(m_VertexShaders[fogMode]);
    if (m_FragmentShaders[fogMode] != 0)
        GL().DeleteShader(m_FragmentShaders[fogMode]);
    if (m_GLPrograms[fogMode] != 0)
    {
        // GL may hand the deleted name to a later program. If the cache still held it, that
        // program could be taken for the one in use and not be made current.
        uint32_t& bound = GetBoundProgramCache();
        if (bound == m_GLPrograms[fogMode])
            bound = kUnsetProgram;
        GL().DeleteProgram(m_GLPrograms[fogMode]);
    }
    m_VertexShaders[fogMode] = m_FragmentShaders[fogMode] = m_GLPrograms[fogMode] = 0;
}

bool GlslGpuProgramGLES::Create(const std::string& text, VertexChannelBinding& channels)
{
    m_GLPrograms[0] = GL().CreateProgram();
    std::string rest = text;
    const std::string vertexBlock = ExtractDefineBlock("VERTEX", text, rest);
    const std::string fragmentBlock = ExtractDefineBlock("FRAGMENT", rest, rest);
    // What remains after cutting out both stage blocks is shared, and goes in front of each
    // stage's own block.
    const std::string vertexText = rest + vertexBlock;
    const std::string fragmentText = rest + fragmentBlock;
    if (!CompileAndLinkVariant(0, vertexText, fragmentText, &channels))
    {
        ReportGlslErrors(m_GLPrograms[0], 2, nullptr);
        return false;
    }
    // Kept only after success: CreateFogVariant takes an empty m_SourceText as a sign that no
    // variant can be built. The fragment text is kept without the precision line, which
    // CompileAndLinkVariant puts into its own copy.
    m_VertexText = vertexText;
    m_SourceText = fragmentText;
    return true;
}

bool GlslGpuProgramGLES::BindAttributesForVariant(int fogMode, const std::string& vertexText,
                                                  VertexChannelBinding* channels)
{
    const uint32_t program = m_GLPrograms[fogMode];
    // A variant copies mode 0 instead of searching its patched text, so vertex data laid out for
    // the channels of mode 0 fits it as well.
    if (fogMode != 0)
    {
        CopyAttributeBindings(program, m_GLPrograms[0]);
        return true;
    }
    // Fog mode 0 records its channels; a scratch binding serves when none is given.
    VertexChannelBinding scratch;
    return BindVertexAttributes(vertexText, channels != nullptr ? *channels : scratch, program);
}

// For mode 0 the binding step also records the channels, which a hit would otherwise leave unset.
// On a miss the caller compiles and binds a second time.
bool GlslGpuProgramGLES::TryProgramBinary(int fogMode, const std::string& entryName, const std::string& vertexText,
                                          VertexChannelBinding* channels)
{
    if (!BindAttributesForVariant(fogMode, vertexText, channels))
        return false;
    return LoadProgramBinary(m_GLPrograms[fogMode], entryName);
}

// Fills m_GLPrograms[fogMode], which the caller has to create beforehand, from a stored binary or
// by compiling. On failure the GL objects stay in their slots until DeleteVariant releases them.
bool GlslGpuProgramGLES::CompileAndLinkVariant(int fogMode, const std::string& vertexText,
                                               const std::string& fragmentText,
                                               VertexChannelBinding* channels)
{
    const DeviceCaps& caps = GetDeviceCaps();
    const std::string compiledFragment = InsertPrecisionLine(fragmentText, caps.highpFloatDefault);
    const uint32_t program = m_GLPrograms[fogMode];
    std::string entryName;
    if (caps.hasProgramBinaryCache)
    {
        // Made from the fragment text as it is compiled, precision line included. The same name
        // stores the linked program further down.
        entryName = MakeProgramBinaryEntryName(vertexText, compiledFragment, caps);
        if (TryProgramBinary(fogMode, entryName, vertexText, channels))
            return true;
    }

    // With no vertex texture units, a vertex text that mentions texture2D or tex2D is rejected
    // before a shader object is created.
    if (caps.maxVertexTextureUnits == 0 && (Contains(vertexText, "texture2D") || Contains(vertexText, "tex2D")))
    {
        LogError(FormatString("GLES20: %s:\n", ShaderName()));
        LogError("GLES20: vprog textures are used, but not supported.\n");
        return false;
    }

    m_VertexShaders[fogMode] = GL().CreateShader(GL_VERTEX_SHADER);
    BindAttributesForVariant(fogMode, vertexText, channels);
    if (!CompileGlslShader(m_VertexShaders[fogMode], 0, vertexText))
        return false;

    m_FragmentShaders[fogMode] = GL().CreateShader(GL_FRAGMENT_SHADER);
    if (!CompileGlslShader(m_FragmentShaders[fogMode], 1, compiledFragment))
        return false;

    GL().AttachShader(program, m_VertexShaders[fogMode]);
    GL().AttachShader(program, m_FragmentShaders[fogMode]);
    GL().LinkProgram(program);
    GLint linked = GL_FALSE;
    GL().GetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked == GL_FALSE)
    {
        ReportGlslErrors(program, 2, nullptr);
        return false;
    }
    // Stored after the link check, so a program that failed to link does not get into the cache.
    if (caps.hasProgramBinaryCache)
        StoreProgramBinary(program, entryName);
    return true;
}

// Makes the program current first, because EnumerateUniforms sets the sampler units in the current
// program. Without a real device the parameters are still filled, but no constant buffer is
// registered.
void GlslGpuProgramGLES::FillParams(uint32_t program, ProgramParamSet& params, SortedIntSet* propertyIDs)
{
    UseProgramCached(GetBoundProgramCache(), program);
    EnumerateUniforms(program, params, propertyIDs, true);
    GfxDevice* device = GetRealGfxDevice();
    if (device == nullptr)
        return;
    // Buffers are keyed by the block's binding point, as the generated programs' are.
    for (const ProgramConstantBuffer& buffer : params.GetConstantBuffers())
        device->RegisterConstantBuffer(buffer.bindIndex, buffer.size);
}

// Builds the variant of one fog mode on first request and returns the mode to use, or 0 when there
// is none. Only the call that builds the variant fills params; a later call for the same mode
// returns at once and leaves it untouched. A failure is remembered in m_FogFailed, so patching and
// compiling are not tried again.
int GlslGpuProgramGLES::CreateFogVariant(int fogMode, ProgramParamSet& params, const VertexChannelBinding& channels)
{
    if (fogMode <= 0 || fogMode >= kFogModeCount || m_FogFailed[fogMode] || m_SourceText.empty())
        return 0;
    if (m_GLPrograms[fogMode] != 0)
        return fogMode;

    std::string vertexText = m_VertexText;
    std::string fragmentText = m_SourceText;
    // The patch works on the two copies, so the kept source can serve the other modes. Whether fog
    // can be per vertex is decided from the unpatched vertex text.
    if (!PatchShaderFog(vertexText, fragmentText, fogMode, CanUsePerVertexFog(m_VertexText)))
    {
        ConsolePrintf("failed to patch fog code into shader");
        m_FogFailed[fogMode] = true;
        return 0;
    }
    m_GLPrograms[fogMode] = GL().CreateProgram();
    // Fog variants copy the attribute bindings of fog mode 0; channels stay as they are.
    if (!CompileAndLinkVariant(fogMode, vertexText, fragmentText, nullptr))
    {
        DeleteVariant(fogMode);
        m_FogFailed[fogMode] = true;
        return 0;
    }
    FillParams(m_GLPrograms[fogMode], params, nullptr);
    // A location is -1 when the linked program does not use that uniform; ApplyGpuProgramGLES then
    // leaves it out.
    m_FogParamsLocations[fogMode] = GL().GetUniformLocation(m_GLPrograms[fogMode], kFogParamsUniform);
    m_FogColorLocations[fogMode] = GL().GetUniformLocation(m_GLPrograms[fogMode], kFogColorUniform);
    params.MakeReady();
    InitUniformValueCache(m_UniformCaches[fogMode], params, m_FogParamsLocations[fogMode],
                          m_FogColorLocations[fogMode]);
    return fogMode;
}

// Makes the variant of the device's fog mode current, uploads its values and returns the mode
// used. A mode that is out of range or not built falls back to 0; without a mode 0 program nothing
// is done. params has to be the set filled for the variant chosen here, since its indices are that
// program's uniform locations.
int GlslGpuProgramGLES::ApplyGpuProgramGLES(const ProgramParamSet& params, const uint8_t* valueBuffer)
{
    if (m_GLPrograms[0] == 0)
        return 0;
    GfxDevice* device = GetRealGfxDevice();
    int mode = device != nullptr ? device->GetFogParams().mode : 0;
    if (mode < 0 || mode >= kFogModeCount || m_GLPrograms[mode] == 0)
        mode = 0;
    UseProgramCached(GetBoundProgramCache(), m_GLPrograms[mode]);

    // GL keeps uniform values per program, so each mode has a cache of its own; another mode's
    // cache would say nothing about this program.
    const uint8_t* cursor = ApplyValueParams(m_UniformCaches[mode], params, nullptr, valueBuffer);
    for (const ProgramTextureParam& texture : params.GetTextureParams())
    {
        // The texture slots follow the values, so reading goes on where ApplyValueParams stopped.
        // Without a value buffer no texture is bound.
        if (cursor == nullptr)
            break;
        TexturePropertyRecord slot;
        // A position in a byte buffer need not be aligned for the record, hence the copy.
        std::memcpy(&slot, cursor, sizeof(slot));
        BindTextureOnRealDevice(texture.unit, texture.unit, slot);
        cursor += kProgramTextureSlotBytes;
    }

    if (mode > 0 && device != nullptr)
    {
        const GfxFogParams& fog = device->GetFogParams();
        if (m_FogColorLocations[mode] >= 0)
            SetUniformCached4(m_UniformCaches[mode], 0, m_FogColorLocations[mode], fog.color.GetPtr());
        float fogParams[4] = { fog.density * kFogExp2Scale, fog.density * kFogExpScale, 0.0f, 0.0f };
        if (mode == kFogLinear)
        {
            // With start 10 and end 60 the inverse is 0.02, so the last two values are -0.02 and
            // 1.2: distance * -0.02 + 1.2 gives 1 at the start, 0.5 at 35 and 0 at the end. When
            // start and end are no more than 0.0001 apart, the division is avoided and the inverse
            // is 0.
            const float difference = fog.end - fog.start;
            const float inverse = std::fabs(difference) > 0.0001f ? 1.0f / difference : 0.0f;
            fogParams[2] = -inverse;
            fogParams[3] = fog.end * inverse;
        }
        if (m_FogParamsLocations[mode] >= 0)
            SetUniformCached4(m_UniformCaches[mode], 0, m_FogParamsLocations[mode], fogParams);
    }
    return mode;
}
