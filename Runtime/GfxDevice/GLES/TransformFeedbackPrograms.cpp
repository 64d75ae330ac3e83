/*
 * Generates, compiles and links the skinning programs on demand. Get packs the configuration into
 * a key and returns the cached entry if there is one; otherwise it builds the shader text, links
 * it with the shared fragment shader and looks up the locations. Only a linked program enters the
 * map, so a configuration that failed is tried again at the next call. Building and releasing need
 * a current GL context, while Forget makes no GL calls and leaves the destructor nothing to
 * delete.
 */
#include "Runtime/GfxDevice/GLES/TransformFeedbackPrograms.h"

#include "Runtime/Core/Log.h"
#include "Runtime/GfxDevice/GLES/GlesEntryPoints.h"
#include "Runtime/GfxDevice/GLES/TransformFeedbackMethods.h"
#include "Runtime/GfxDevice/GLES/UniformValueCache.h"
#include "Runtime/GfxDevice/VertexChannels.h"

namespace transformfeedbackprograms_detail
{
const char kFragmentSource[] = "#version 300 es\n\nprecision lowp float;\nout vec4 outcol;\n"
                               "void main(void) { outcol = vec4(1.0, 1.0, 1.0, 1.0); }\n";
static_assert(sizeof(kFragmentSource) - 1 == 111, "the fragment shader is passed with its length");

// Indexed by TFSkinningAttribute, so the order must follow that enum, and the names must match the
// inputs declared in TFSkinningVertexSource.
const char* const kAttributeNames[kTFAttributeCount] = { "in_vertex", "in_normal", "in_tangent", "in_boneIndices",
                                                          "in_boneWeights" };
const int kLogBytes = 512;

bool HasNormal(uint32_t mask)
{
    return (mask & (1u << kVertexChannelNormal)) != 0;
}

bool HasTangent(uint32_t mask)
{
    return (mask & (1u << kVertexChannelTangent)) != 0;
}

std::string ShaderLog(GLuint shader)
{
    // Zero-filled, so it reads as an empty string if the GL writes nothing. Logs longer than 511
    // characters are cut.
    char log[kLogBytes] = {};
    GL().GetShaderInfoLog(shader, kLogBytes, nullptr, log);
    return log;
}

std::string ProgramLog(GLuint program)
{
    char log[kLogBytes] = {};
    GL().GetProgramInfoLog(program, kLogBytes, nullptr, log);
    return log;
}

// A compiled shader of that stage, or 0 with the log in log.
GLuint CompileShader(GLenum stage, const std::string& source, std::string& log)
{
    const GLuint shader = GL().CreateShader(stage);
    const GLchar* text = source.c_str();
    const GLint length = GLint(source.size());
    GL().ShaderSource(shader, 1, &text, &length);
    GL().CompileShader(shader);
    GLint compiled = GL_FALSE;
    GL().GetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled == GL_TRUE)
        return shader;
    log = ShaderLog(shader);
    GL().DeleteShader(shader);
    return 0;
}

// Each text leaves the mat4 constructor open; TFSkinningVertexSource appends the last column (0,
// 0, 0, 1) and the closing bracket. The three stored matrix rows become columns here, which is why
// the shader multiplies with the vector on the left.
const char* MatrixOfBone(int methodKind)
{
    switch (methodKind)
    {
    case TFMethod::kUniformBuffer:
        return "mat4( Matrices.bones[int(idx)*3 + 0], Matrices.bones[int(idx)*3 + 1], Matrices.bones[int(idx)*3 + 2]";
    case TFMethod::kTexture:
        // Samples at texel centres: across a width of 3 they lie at 1/6, 1/2 and 5/6, and down a
        // texture of max_bone_count rows at (idx + 0.5) / max_bone_count. With 8 rows, bone 3
        // gives 0.375 + 0.0625 = 0.4375.
        return "mat4("
               "textureLod(bones, vec2(0.166, (float(idx) * max_bone_count_inv) + half_texel), 0.0), "
               "textureLod(bones, vec2(0.5, (float(idx) * max_bone_count_inv) + half_texel), 0.0), "
               "textureLod(bones, vec2(0.833, (float(idx) * max_bone_count_inv) + half_texel), 0.0) ";
    default:
        return "mat4( bones[int(idx)*3 + 0], bones[int(idx)*3 + 1], bones[int(idx)*3 + 2]";
    }
}

const char* BonesDeclaration(int methodKind)
{
    switch (methodKind)
    {
    case TFMethod::kUniformBuffer: return "uniform MtxBlock { vec4 bones[max_bone_count*3]; } Matrices;\n";
    // A sampler is lowp by default in vertex programs, which would fetch the bones at half precision.
    case TFMethod::kTexture: return "uniform highp sampler2D bones;\n";
    default: return "uniform vec4 bones[max_bone_count*3];\n";
    }
}
}

using namespace transformfeedbackprograms_detail;

// Packs the channel mask into bits 0 to 15, bones per vertex from bit 16, the method from bit 19
// and the bone count from bit 25. The fields are added, so two configurations could share a key if
// one outgrew its range. Mask 3, 4 bones per vertex, method 2 and 32 bones give 3 + 262144 +
// 1048576 + 1073741824 = 1075052547.
uint64_t TFSkinningProgramKey(uint32_t channelMask, int bonesPerVertex, int methodKind, int boneCount)
{
    return uint64_t(channelMask) + (uint64_t(uint32_t(bonesPerVertex)) << 16) + (uint64_t(uint32_t(methodKind)) << 19) +
           (uint64_t(uint32_t(boneCount)) << 25);
}

std::string TFSkinningVertexSource(uint32_t channelMask, int bonesPerVertex, int methodKind, int boneCount)
{
    const bool normal = HasNormal(channelMask), tangent = HasTangent(channelMask);
    std::string text = "#version 300 es\n\nconst int max_bone_count = " + std::to_string(boneCount) +
                       ";\nconst highp float max_bone_count_inv = 1.0 / float(max_bone_count); \n"
                       "const highp float half_texel = 0.5 * max_bone_count_inv; \nin vec3 in_vertex;\n";
    if (normal)
        text += "in vec3 in_normal;\n";
    if (tangent)
        text += "in vec4 in_tangent;\n";
    // Any count other than 2 or 4 falls to the single-bone form, which has an integer index and no
    // weight input.
    if (bonesPerVertex == 2)
        text += "in ivec2 in_boneIndices;\nin vec2  in_boneWeights;\n";
    else if (bonesPerVertex == 4)
        text += "in ivec4 in_boneIndices;\nin vec4  in_boneWeights;\n";
    else
        text += "in int in_boneIndices;\n";
    text += "out vec3 out_pos;\n";
    if (normal)
        text += "out vec3 out_normal;\n";
    if (tangent)
        text += "out vec4 out_tangent;\n";
    text += "\n";
    text += BonesDeclaration(methodKind);
    text += "#define GET_MATRIX(idx) ";
    text += MatrixOfBone(methodKind);
    text += ", vec4(0.0, 0.0, 0.0, 1.0))\n\nvoid main(void)\n{\n\tvec4 inpos = vec4(in_vertex.xyz, 1.0);\n";
    if (bonesPerVertex == 2 || bonesPerVertex == 4)
    {
        // The first bone is applied unconditionally and the others only with a positive weight,
        // which spares their matrix fetches. The weights are not normalised here: a sum of 0.9
        // would scale the skinned position by 0.9.
        text += " mat4 localToWorldMatrix = GET_MATRIX(in_boneIndices.x) * in_boneWeights[0];\n"
                "\tif(in_boneWeights[1] > 0.0)\n"
                "\t\tlocalToWorldMatrix += GET_MATRIX(in_boneIndices.y) * in_boneWeights[1] ;\n ";
        if (bonesPerVertex == 4)
            text += "\tif(in_boneWeights[2] > 0.0)\n"
                    "\t\tlocalToWorldMatrix += GET_MATRIX(in_boneIndices.z) * in_boneWeights[2] ;\n "
                    "\tif(in_boneWeights[3] > 0.0)\n"
                    "\t\tlocalToWorldMatrix += GET_MATRIX(in_boneIndices.w) * in_boneWeights[3] ;\n ";
    }
    else
        text += " mat4 localToWorldMatrix = GET_MATRIX(in_boneIndices);\n";
    text += "\tout_pos = (inpos * localToWorldMatrix).xyz;\n\tgl_Position = vec4(out_pos.xyz, 1.0);\n";
    // A w of 0 keeps the bone's translation out of directions. The tangent's own w bypasses the
    // matrix and is written unchanged.
    if (normal)
        text += "\tout_normal = normalize( ( vec4(in_normal.xyz, 0.0) * localToWorldMatrix)).xyz;\n";
    if (tangent)
        text += "\tout_tangent = vec4( normalize( ( vec4(in_tangent.xyz, 0.0) * localToWorldMatrix)).xyz, "
                "in_tangent.w);\n";
    text += "}\n";
    return text;
}

TFSkinningProgramCache::~TFSkinningProgramCache()
{
    Release();
}

bool TFSkinningProgramCache::MakeFragmentShader()
{
    // Compiled once and then attached to every program, so later calls return at once.
    if (m_FragmentShader != 0)
        return true;
    std::string log;
    m_FragmentShader = CompileShader(GL_FRAGMENT_SHADER, kFragmentSource, log);
    if (m_FragmentShader != 0)
        return true;
    ConsolePrintf("ERROR: Unable to compile Transform Feedback fragment shader!\n Error log:\n%s", log.c_str());
    return false;
}

const TFSkinningProgram* TFSkinningProgramCache::Get(uint32_t channelMask, int bonesPerVertex, int methodKind,
                                                     int boneCount)
{
    const uint64_t key = TFSkinningProgramKey(channelMask, bonesPerVertex, methodKind, boneCount);
    auto found = m_Programs.find(key);
    if (found != m_Programs.end())
        return &found->second;
    if (!MakeFragmentShader())
        return nullptr;

    std::string log;
    const GLuint vertexShader =
        CompileShader(GL_VERTEX_SHADER, TFSkinningVertexSource(channelMask, bonesPerVertex, methodKind, boneCount), log);
    if (vertexShader == 0)
    {
        ConsolePrintf("ERROR: Unable to compile Transform Feedback vertex shader!\n Error log:\n%s", log.c_str());
        return nullptr;
    }
    const GLuint program = GL().CreateProgram();
    GL().AttachShader(program, vertexShader);
    GL().AttachShader(program, m_FragmentShader);
    // This order is the layout of the output vertex. With all three, the position starts at byte
    // 0, the normal at 12 and the tangent at 24, 40 bytes in all; without a normal the tangent
    // moves to 12. Readers of the output must follow the same channel mask.
    const char* varyings[3];
    int varyingCount = 0;
    varyings[varyingCount++] = "out_pos";
    if (HasNormal(channelMask))
        varyings[varyingCount++] = "out_normal";
    if (HasTangent(channelMask))
        varyings[varyingCount++] = "out_tangent";
    // The varyings take effect only at link time, so they must be set before LinkProgram.
    GL().TransformFeedbackVaryings(program, varyingCount, varyings, GL_INTERLEAVED_ATTRIBS);
    GL().LinkProgram(program);
    GLint linked = GL_FALSE;
    GL().GetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE)
    {
        ConsolePrintf("ERROR: Unable to link Transform Feedback shader! Error: \n%s", ProgramLog(program).c_str());
        // The shared fragment shader is kept, since other programs use it.
        GL().DeleteProgram(program);
        GL().DeleteShader(vertexShader);
        return nullptr;
    }

    TFSkinningProgram entry;
    entry.key = key;
    entry.program = program;
    entry.vertexShader = vertexShader;
    if (methodKind == TFMethod::kUniformBuffer)
    {
        const GLuint block = GL().GetUniformBlockIndex(program, "MtxBlock");
        // Binding point 0 is where UniformBufferTFMethod::Bind attaches its buffer.
        GL().UniformBlockBinding(program, block, 0);
        entry.bonesLocation = int32_t(block);
    }
    else
    {
        entry.bonesLocation = GL().GetUniformLocation(program, "bones");
        if (methodKind == TFMethod::kTexture)
        {
            // Uniform1i writes to the current program, so this one is made current first, and it
            // remains so on return. The sampler then reads texture unit 0.
            UseProgramCached(GetBoundProgramCache(), program);
            GL().Uniform1i(entry.bonesLocation, 0);
        }
    }
    // Inputs that the configuration does not declare get -1, such as the weights with a single
    // bone.
    for (int a = 0; a < kTFAttributeCount; ++a)
        entry.attributes[a] = GL().GetAttribLocation(program, kAttributeNames[a]);
    GL().GetError();
    // Map entries do not move when others are added, so the returned pointer holds until Release
    // or Forget.
    return &m_Programs.emplace(key, entry).first->second;
}

void TFSkinningProgramCache::Release()
{
    for (auto& [key, entry] : m_Programs)
    {
        if (entry.program != 0)
            GL().DeleteProgram(entry.program);
        if (entry.vertexShader != 0)
            GL().DeleteShader(entry.vertexShader);
    }
    m_Programs.clear();
    if (m_FragmentShader != 0)
        GL().DeleteShader(m_FragmentShader);
    // With the map empty and this name zero, a second Release does nothing, and the next Get
    // compiles the shader afresh.
    m_FragmentShader = 0;
}

void TFSkinningProgramCache::Forget()
{
    m_Programs.clear();
    m_FragmentShader = 0;
}
