#include "Platform/Metal/GL/ExecutingBackend.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "Platform/GLES/Context.h"
#include "Platform/Metal/Language/GlslTranslator.h"
#include "Platform/Metal/Messages.h"
#include "Platform/Metal/MetalLayer.h"
#include "Platform/Metal/Objects.h"

namespace mtl
{
// GL names freed with their objects, deleted at the next point the context is current.
struct PendingDeletes
{
    std::vector<GLuint> buffers, textures, renderbuffers, programs, samplers;

    void Flush()
    {
        if (!buffers.empty())
            glDeleteBuffers(GLsizei(buffers.size()), buffers.data());
        if (!textures.empty())
            glDeleteTextures(GLsizei(textures.size()), textures.data());
        if (!renderbuffers.empty())
            glDeleteRenderbuffers(GLsizei(renderbuffers.size()), renderbuffers.data());
        for (GLuint program : programs)
            glDeleteProgram(program);
        if (!samplers.empty())
            glDeleteSamplers(GLsizei(samplers.size()), samplers.data());
        buffers.clear();
        textures.clear();
        renderbuffers.clear();
        programs.clear();
        samplers.clear();
    }
};

namespace
{
// GL_EXT_texture_filter_anisotropic's parameter.
constexpr GLenum kTextureMaxAnisotropy = 0x84FE;

struct GLBuffer : BackendResource
{
    std::shared_ptr<PendingDeletes> deletes;
    GLuint name = 0;
    ~GLBuffer() override { deletes->buffers.push_back(name); }
};

// How a layer format's bytes reach GL.
enum class Upload : uint8_t
{
    Plain,
    SwapRedBlue,  // BGRA bytes into an RGBA texture
    UnormToHalf,  // 16-bit unsigned normalized into half floats
    Compressed,
    Grey,         // a format Mesa cannot sample: the texture stays mid-grey
};

struct GLTexture : BackendResource
{
    std::shared_ptr<PendingDeletes> deletes;
    GLuint texture = 0;
    GLuint renderbuffer = 0;
    GLenum target = GL_TEXTURE_2D;
    GLenum internalFormat = GL_RGBA8;
    GLenum format = GL_RGBA;
    GLenum type = GL_UNSIGNED_BYTE;
    Upload upload = Upload::Plain;
    bool depthStencil = false;
    ~GLTexture() override
    {
        if (texture != 0)
            deletes->textures.push_back(texture);
        if (renderbuffer != 0)
            deletes->renderbuffers.push_back(renderbuffer);
    }
};

struct GLSampler : BackendResource
{
    std::shared_ptr<PendingDeletes> deletes;
    GLuint sampler = 0;
    ~GLSampler() override { deletes->samplers.push_back(sampler); }
};

struct GLPipeline : BackendResource
{
    std::shared_ptr<PendingDeletes> deletes;
    GLuint program = 0;
    struct Block
    {
        bool vertex = true;
        int bufferIndex = 0;
        uint32_t size = 0;
        GLuint bindingPoint = 0;
        // A plain uniform array, set from the buffer's bytes for each draw.
        bool plain = false;
        GLint location = -1;
    };
    struct Sampler
    {
        bool vertex = true;
        int textureIndex = 0;
        int samplerIndex = 0;
        GLint unit = 0;
    };
    std::vector<Block> blocks;
    std::vector<Sampler> samplers;
    std::vector<int> attributes;
    ~GLPipeline() override { deletes->programs.push_back(program); }
};

struct TextureFormat
{
    uint32_t pixelFormat;
    GLenum internalFormat;
    GLenum format;
    GLenum type;
    Upload upload;
    // An alpha-only format samples as (0, 0, 0, a): GL keeps it in red and swizzles.
    bool alphaFromRed;
};

const TextureFormat kTextureFormats[] = {
    {kPixelFormatRGBA8Unorm, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, Upload::Plain, false},
    {kPixelFormatRGBA8UnormSRGB, GL_SRGB8_ALPHA8, GL_RGBA, GL_UNSIGNED_BYTE, Upload::Plain, false},
    {kPixelFormatBGRA8Unorm, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, Upload::SwapRedBlue, false},
    {kPixelFormatBGRA8UnormSRGB, GL_SRGB8_ALPHA8, GL_RGBA, GL_UNSIGNED_BYTE, Upload::SwapRedBlue, false},
    {kPixelFormatA8Unorm, GL_R8, GL_RED, GL_UNSIGNED_BYTE, Upload::Plain, true},
    {kPixelFormatR8Unorm, GL_R8, GL_RED, GL_UNSIGNED_BYTE, Upload::Plain, false},
    {kPixelFormatR8UnormSRGB, GL_R8, GL_RED, GL_UNSIGNED_BYTE, Upload::Plain, false},
    // OpenGL ES 3.0 has no 16-bit normalized formats; half floats hold 16-bit steps closely enough.
    {kPixelFormatR16Unorm, GL_R16F, GL_RED, GL_HALF_FLOAT, Upload::UnormToHalf, false},
    {kPixelFormatR16Float, GL_R16F, GL_RED, GL_HALF_FLOAT, Upload::Plain, false},
    {kPixelFormatRG16Float, GL_RG16F, GL_RG, GL_HALF_FLOAT, Upload::Plain, false},
    {kPixelFormatRGBA16Float, GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT, Upload::Plain, false},
    {kPixelFormatR32Float, GL_R32F, GL_RED, GL_FLOAT, Upload::Plain, false},
    {kPixelFormatRG32Float, GL_RG32F, GL_RG, GL_FLOAT, Upload::Plain, false},
    {kPixelFormatRGBA32Float, GL_RGBA32F, GL_RGBA, GL_FLOAT, Upload::Plain, false},
    {kPixelFormatR32Uint, GL_R32UI, GL_RED_INTEGER, GL_UNSIGNED_INT, Upload::Plain, false},
    {kPixelFormatRG32Uint, GL_RG32UI, GL_RG_INTEGER, GL_UNSIGNED_INT, Upload::Plain, false},
    {kPixelFormatRGBA32Uint, GL_RGBA32UI, GL_RGBA_INTEGER, GL_UNSIGNED_INT, Upload::Plain, false},
    {kPixelFormatRGB10A2Unorm, GL_RGB10_A2, GL_RGBA, GL_UNSIGNED_INT_2_10_10_10_REV, Upload::Plain, false},
    {kPixelFormatRG11B10Float, GL_R11F_G11F_B10F, GL_RGB, GL_UNSIGNED_INT_10F_11F_11F_REV, Upload::Plain, false},
    // The packed formats name their components from the lowest bits up, GL from the highest down.
    {kPixelFormatB5G6R5Unorm, GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, Upload::Plain, false},
    {kPixelFormatABGR4Unorm, GL_RGBA4, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, Upload::Plain, false},
    {kPixelFormatA1BGR5Unorm, GL_RGB5_A1, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, Upload::Plain, false},
    {kPixelFormatEAC_R11Unorm, GL_COMPRESSED_R11_EAC, 0, 0, Upload::Compressed, false},
    {kPixelFormatEAC_R11Snorm, GL_COMPRESSED_SIGNED_R11_EAC, 0, 0, Upload::Compressed, false},
    {kPixelFormatEAC_RG11Unorm, GL_COMPRESSED_RG11_EAC, 0, 0, Upload::Compressed, false},
    {kPixelFormatEAC_RG11Snorm, GL_COMPRESSED_SIGNED_RG11_EAC, 0, 0, Upload::Compressed, false},
    {kPixelFormatEAC_RGBA8, GL_COMPRESSED_RGBA8_ETC2_EAC, 0, 0, Upload::Compressed, false},
    {kPixelFormatEAC_RGBA8_sRGB, GL_COMPRESSED_SRGB8_ALPHA8_ETC2_EAC, 0, 0, Upload::Compressed, false},
    {kPixelFormatETC2_RGB8, GL_COMPRESSED_RGB8_ETC2, 0, 0, Upload::Compressed, false},
    {kPixelFormatETC2_RGB8_sRGB, GL_COMPRESSED_SRGB8_ETC2, 0, 0, Upload::Compressed, false},
    {kPixelFormatETC2_RGB8A1, GL_COMPRESSED_RGB8_PUNCHTHROUGH_ALPHA1_ETC2, 0, 0, Upload::Compressed, false},
    {kPixelFormatETC2_RGB8A1_sRGB, GL_COMPRESSED_SRGB8_PUNCHTHROUGH_ALPHA1_ETC2, 0, 0, Upload::Compressed, false},
    {kPixelFormatPVRTC_RGB_2BPP, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, Upload::Grey, false},
    {kPixelFormatPVRTC_RGB_2BPP_sRGB, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, Upload::Grey, false},
    {kPixelFormatPVRTC_RGB_4BPP, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, Upload::Grey, false},
    {kPixelFormatPVRTC_RGB_4BPP_sRGB, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, Upload::Grey, false},
    {kPixelFormatPVRTC_RGBA_2BPP, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, Upload::Grey, false},
    {kPixelFormatPVRTC_RGBA_2BPP_sRGB, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, Upload::Grey, false},
    {kPixelFormatPVRTC_RGBA_4BPP, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, Upload::Grey, false},
    {kPixelFormatPVRTC_RGBA_4BPP_sRGB, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, Upload::Grey, false},
    // A depth texture carries the stencil of its pass: OpenGL ES takes the two together.
    {kPixelFormatDepth32Float, GL_DEPTH32F_STENCIL8, GL_DEPTH_STENCIL, GL_FLOAT_32_UNSIGNED_INT_24_8_REV, Upload::Plain,
     false},
    {kPixelFormatStencil8, GL_STENCIL_INDEX8, GL_STENCIL, GL_UNSIGNED_BYTE, Upload::Plain, false},
};

const TextureFormat* FindFormat(uint32_t pixelFormat)
{
    for (const TextureFormat& format : kTextureFormats)
        if (format.pixelFormat == pixelFormat)
            return &format;
    return nullptr;
}

GLenum CompareOf(uint32_t function)
{
    static const GLenum kFunctions[] = {GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL, GL_GREATER, GL_NOTEQUAL, GL_GEQUAL,
                                        GL_ALWAYS};
    return function < 8 ? kFunctions[function] : GL_ALWAYS;
}

GLenum StencilOperationOf(uint32_t operation)
{
    static const GLenum kOperations[] = {GL_KEEP, GL_ZERO, GL_REPLACE, GL_INCR, GL_DECR, GL_INVERT, GL_INCR_WRAP,
                                         GL_DECR_WRAP};
    return operation < 8 ? kOperations[operation] : GL_KEEP;
}

GLenum BlendFactorOf(uint32_t factor)
{
    static const GLenum kFactors[] = {GL_ZERO,
                                      GL_ONE,
                                      GL_SRC_COLOR,
                                      GL_ONE_MINUS_SRC_COLOR,
                                      GL_SRC_ALPHA,
                                      GL_ONE_MINUS_SRC_ALPHA,
                                      GL_DST_COLOR,
                                      GL_ONE_MINUS_DST_COLOR,
                                      GL_DST_ALPHA,
                                      GL_ONE_MINUS_DST_ALPHA,
                                      GL_SRC_ALPHA_SATURATE};
    return factor < 11 ? kFactors[factor] : GL_ONE;
}

GLenum BlendOperationOf(uint32_t operation)
{
    static const GLenum kOperations[] = {GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT, GL_MIN, GL_MAX};
    return operation < 5 ? kOperations[operation] : GL_FUNC_ADD;
}

GLenum PrimitiveOf(uint64_t type)
{
    switch (type)
    {
    case kPrimitiveTypePoint: return GL_POINTS;
    case kPrimitiveTypeLine: return GL_LINES;
    case kPrimitiveTypeLineStrip: return GL_LINE_STRIP;
    case kPrimitiveTypeTriangleStrip: return GL_TRIANGLE_STRIP;
    default: return GL_TRIANGLES;
    }
}

struct AttributeFormat
{
    GLint size;
    GLenum type;
    GLboolean normalized;
};

AttributeFormat AttributeFormatOf(uint32_t format)
{
    switch (format)
    {
    case kVertexFormatUChar2: return {2, GL_UNSIGNED_BYTE, GL_FALSE};
    case kVertexFormatUChar3: return {3, GL_UNSIGNED_BYTE, GL_FALSE};
    case kVertexFormatUChar4: return {4, GL_UNSIGNED_BYTE, GL_FALSE};
    case kVertexFormatUChar4Normalized: return {4, GL_UNSIGNED_BYTE, GL_TRUE};
    case kVertexFormatHalf2: return {2, GL_HALF_FLOAT, GL_FALSE};
    case kVertexFormatHalf3: return {3, GL_HALF_FLOAT, GL_FALSE};
    case kVertexFormatHalf4: return {4, GL_HALF_FLOAT, GL_FALSE};
    case kVertexFormatFloat: return {1, GL_FLOAT, GL_FALSE};
    case kVertexFormatFloat2: return {2, GL_FLOAT, GL_FALSE};
    case kVertexFormatFloat3: return {3, GL_FLOAT, GL_FALSE};
    default: return {4, GL_FLOAT, GL_FALSE};
    }
}

// The context current for a scope; the caller's back afterwards.
class ContextScope
{
public:
    explicit ContextScope(gles::Context& context) : m_Previous(gles::Context::GetCurrent())
    {
        if (m_Previous != &context)
            gles::Context::SetCurrent(&context);
    }
    ~ContextScope()
    {
        if (gles::Context::GetCurrent() != m_Previous)
            gles::Context::SetCurrent(m_Previous);
    }
    ContextScope(const ContextScope&) = delete;
    ContextScope& operator=(const ContextScope&) = delete;

private:
    gles::Context* m_Previous;
};

std::string CompileLog(GLuint shader)
{
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::string log(size_t(std::max(length, 1)), '\0');
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    return log;
}

GLuint CompileShader(GLenum stage, const std::string& source, std::string& error)
{
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE)
    {
        error = "The translated " + std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                " program does not compile: " + CompileLog(shader);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// A float as a half float, rounded to nearest even.
uint16_t HalfOf(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    const uint32_t sign = (bits >> 16) & 0x8000u;
    const int32_t exponent = int32_t((bits >> 23) & 0xFF) - 127 + 15;
    uint32_t mantissa = bits & 0x7FFFFFu;
    if (((bits >> 23) & 0xFF) == 0xFF)
        return uint16_t(sign | 0x7C00u | (mantissa != 0 ? 0x200u : 0u));
    if (exponent >= 31)
        return uint16_t(sign | 0x7C00u);
    if (exponent <= 0)
    {
        if (exponent < -10)
            return uint16_t(sign);
        mantissa |= 0x800000u;
        const uint32_t shift = uint32_t(14 - exponent);
        uint32_t half = mantissa >> shift;
        const uint32_t rest = mantissa & ((1u << shift) - 1);
        const uint32_t halfway = 1u << (shift - 1);
        if (rest > halfway || (rest == halfway && (half & 1u) != 0))
            ++half;
        return uint16_t(sign | half);
    }
    uint32_t half = (uint32_t(exponent) << 10) | (mantissa >> 13);
    const uint32_t rest = mantissa & 0x1FFFu;
    if (rest > 0x1000u || (rest == 0x1000u && (half & 1u) != 0))
        ++half;
    return uint16_t(sign | half);
}

void UnormToHalf(uint8_t* values, size_t count)
{
    for (size_t i = 0; i < count; ++i)
    {
        uint16_t value;
        std::memcpy(&value, values + 2 * i, 2);
        const uint16_t half = HalfOf(float(value) / 65535.0f);
        std::memcpy(values + 2 * i, &half, 2);
    }
}

// What GL reads back of a format, as the layer's bytes.
enum class ReadBack
{
    None,
    RGBA8,
    BGRA8,
    Red8,
    Half,
    Float,
};

ReadBack ReadBackOf(uint32_t pixelFormat)
{
    switch (pixelFormat)
    {
    case kPixelFormatRGBA8Unorm:
    case kPixelFormatRGBA8UnormSRGB: return ReadBack::RGBA8;
    case kPixelFormatBGRA8Unorm:
    case kPixelFormatBGRA8UnormSRGB: return ReadBack::BGRA8;
    case kPixelFormatA8Unorm:
    case kPixelFormatR8Unorm:
    case kPixelFormatR8UnormSRGB: return ReadBack::Red8;
    case kPixelFormatRGBA16Float: return ReadBack::Half;
    case kPixelFormatRGBA32Float: return ReadBack::Float;
    default: return ReadBack::None;
    }
}

// One row read as RGBA bytes (or RGBA floats) into the layer's format.
void StoreRow(ReadBack read, const uint8_t* source, size_t width, uint8_t* destination)
{
    switch (read)
    {
    case ReadBack::RGBA8: std::memcpy(destination, source, width * 4); break;
    case ReadBack::BGRA8:
        std::memcpy(destination, source, width * 4);
        for (size_t i = 0; i < width; ++i)
            std::swap(destination[4 * i], destination[4 * i + 2]);
        break;
    case ReadBack::Red8:
        for (size_t i = 0; i < width; ++i)
            destination[i] = source[4 * i];
        break;
    case ReadBack::Half:
        for (size_t i = 0; i < width * 4; ++i)
        {
            float value;
            std::memcpy(&value, source + 4 * i, 4);
            const uint16_t half = HalfOf(value);
            std::memcpy(destination + 2 * i, &half, 2);
        }
        break;
    case ReadBack::Float: std::memcpy(destination, source, width * 16); break;
    case ReadBack::None: break;
    }
}

GLenum FaceTarget(const GLTexture& texture, uint64_t slice)
{
    return texture.target == GL_TEXTURE_CUBE_MAP ? GLenum(GL_TEXTURE_CUBE_MAP_POSITIVE_X + slice) : texture.target;
}

// Every level and face of a bound texture of RGBA bytes set to opaque mid-grey.
void FillGrey(const GLTexture& texture, const TextureDescription& d)
{
    std::vector<uint8_t> grey(size_t(d.width * d.height * 4));
    for (size_t i = 0; i < grey.size(); i += 4)
    {
        grey[i] = grey[i + 1] = grey[i + 2] = 0x80;
        grey[i + 3] = 0xFF;
    }
    const uint64_t faces = texture.target == GL_TEXTURE_CUBE_MAP ? 6 : 1;
    for (uint64_t level = 0; level < d.mipmapLevelCount; ++level)
    {
        const GLsizei width = GLsizei(std::max<uint64_t>(d.width >> level, 1));
        const GLsizei height = GLsizei(std::max<uint64_t>(d.height >> level, 1));
        if (texture.target == GL_TEXTURE_3D)
            for (uint64_t z = 0; z < std::max<uint64_t>(d.depth >> level, 1); ++z)
                glTexSubImage3D(GL_TEXTURE_3D, GLint(level), 0, 0, GLint(z), width, height, 1, GL_RGBA,
                                GL_UNSIGNED_BYTE, grey.data());
        else
            for (uint64_t face = 0; face < faces; ++face)
                glTexSubImage2D(FaceTarget(texture, face), GLint(level), 0, 0, width, height, GL_RGBA,
                                GL_UNSIGNED_BYTE, grey.data());
    }
}

// Colour components of the layer's BGRA formats come in red-blue order swapped.
void SwapRedAndBlue(uint8_t* pixels, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        std::swap(pixels[4 * i], pixels[4 * i + 2]);
}
}  // namespace

struct ExecutingBackend::State
{
    std::unique_ptr<gles::Context> context;
    std::shared_ptr<PendingDeletes> deletes = std::make_shared<PendingDeletes>();
    GLuint vertexArray = 0;
    GLuint readFramebuffer = 0;
    GLuint drawFramebuffer = 0;
    GLuint passFramebuffer = 0;
    GLuint uniformScratch = 0;
    GLint uniformAlignment = 256;
    uint32_t enabledAttributes = 0;
    bool anisotropy = false;
    bool toldGrey = false;
    struct LayerStorage
    {
        GLuint renderbuffer = 0;
        uint64_t width = 0;
        uint64_t height = 0;
    };
    std::map<MetalLayer*, LayerStorage> layers;

    GLBuffer& Mirror(BufferObject& buffer)
    {
        if (buffer.backendResource == nullptr)
        {
            auto mirror = std::make_unique<GLBuffer>();
            mirror->deletes = deletes;
            glGenBuffers(1, &mirror->name);
            glBindBuffer(GL_COPY_WRITE_BUFFER, mirror->name);
            glBufferData(GL_COPY_WRITE_BUFFER, GLsizeiptr(buffer.length), nullptr, GL_DYNAMIC_DRAW);
            buffer.backendResource = std::move(mirror);
        }
        return static_cast<GLBuffer&>(*buffer.backendResource);
    }
};

namespace
{
GLTexture* TextureOf(const ObjectRef& ref)
{
    auto* texture = static_cast<TextureObject*>(ref.Get());
    return texture != nullptr ? static_cast<GLTexture*>(texture->backendResource.get()) : nullptr;
}

void Attach(GLenum attachment, const ObjectRef& ref, uint64_t level, uint64_t slice)
{
    GLTexture* texture = TextureOf(ref);
    if (texture == nullptr)
        return;
    if (texture->renderbuffer != 0)
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, texture->renderbuffer);
    else if (texture->target == GL_TEXTURE_CUBE_MAP)
        glFramebufferTexture2D(GL_FRAMEBUFFER, attachment, GLenum(GL_TEXTURE_CUBE_MAP_POSITIVE_X + slice),
                               texture->texture, GLint(level));
    else if (texture->target == GL_TEXTURE_3D || texture->target == GL_TEXTURE_2D_ARRAY)
        glFramebufferTextureLayer(GL_FRAMEBUFFER, attachment, texture->texture, GLint(level), GLint(slice));
    else
        glFramebufferTexture2D(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D, texture->texture, GLint(level));
}

// Replays one command buffer in order.
class Replay
{
public:
    Replay(ExecutingBackend::State& state) : m_State(state) {}

    void Run(std::vector<Command>& commands)
    {
        UploadUsedRanges(commands);
        glBindVertexArray(m_State.vertexArray);
        for (Command& command : commands)
            Execute(command);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glBindVertexArray(0);
    }

private:
    struct Binding
    {
        BufferObject* buffer = nullptr;
        uint64_t offset = 0;
    };

    // The bytes each draw reads of its buffers (vertex streams, constant blocks, indices), gathered
    // over the whole command buffer and sent once.
    void UploadUsedRanges(const std::vector<Command>& commands)
    {
        struct Range
        {
            uint64_t begin = ~uint64_t(0);
            uint64_t end = 0;
        };
        std::map<BufferObject*, Range> ranges;
        auto add = [&](BufferObject* buffer, uint64_t begin, uint64_t end) {
            if (buffer == nullptr)
                return;
            Range& range = ranges[buffer];
            range.begin = std::min(range.begin, begin);
            range.end = std::max(range.end, std::min(end, buffer->length));
        };
        const RenderPipelineStateObject* pipeline = nullptr;
        Binding vertexBindings[kMaxBufferBindings];
        Binding fragmentBindings[kMaxBufferBindings];
        // Plain uniform arrays are set from the buffers' bytes in memory: only blocks need the GL mirror.
        auto addBlocks = [&](const GLPipeline* gl) {
            if (gl == nullptr)
                return;
            for (const GLPipeline::Block& block : gl->blocks)
            {
                if (block.plain)
                    continue;
                const Binding& binding = (block.vertex ? vertexBindings : fragmentBindings)[block.bufferIndex];
                add(binding.buffer, binding.offset, binding.offset + (block.size + 15) / 16 * 16);
            }
        };
        auto addDraw = [&](uint64_t lastVertex) {
            if (pipeline == nullptr)
                return;
            const RenderPipelineDescription& d = pipeline->description;
            auto* vertex = static_cast<const FunctionObject*>(d.vertexFunction.Get());
            if (vertex != nullptr)
                for (const auto& attribute : vertex->entry.attributes)
                {
                    const VertexAttributeDescription& a = d.vertexDescriptor.attributes[attribute.first];
                    const VertexLayoutDescription& layout = d.vertexDescriptor.layouts[a.bufferIndex];
                    const Binding& binding = vertexBindings[a.bufferIndex];
                    const uint64_t last = layout.stepFunction == kVertexStepFunctionPerVertex ? lastVertex : 0;
                    add(binding.buffer, binding.offset,
                        binding.offset + a.offset + last * layout.stride + VertexFormatSize(a.format));
                }
            addBlocks(static_cast<const GLPipeline*>(pipeline->backendResource.get()));
        };
        for (const Command& command : commands)
        {
            switch (command.kind)
            {
            case CommandKind::BeginRenderPass:
                pipeline = nullptr;
                for (Binding& binding : vertexBindings)
                    binding = Binding();
                for (Binding& binding : fragmentBindings)
                    binding = Binding();
                break;
            case CommandKind::SetRenderPipelineState:
                pipeline = static_cast<const RenderPipelineStateObject*>(command.object.Get());
                break;
            case CommandKind::SetVertexBuffer:
            case CommandKind::SetFragmentBuffer:
            {
                Binding& binding = (command.kind == CommandKind::SetVertexBuffer ? vertexBindings
                                                                                 : fragmentBindings)[command.values[1]];
                binding.buffer = static_cast<BufferObject*>(command.object.Get());
                binding.offset = command.values[0];
                break;
            }
            case CommandKind::DrawPrimitives: addDraw(command.values[1] + command.values[2] - 1); break;
            case CommandKind::DrawIndexedPrimitives:
            {
                const uint64_t size = command.values[2] == kIndexTypeUInt32 ? 4 : 2;
                add(static_cast<BufferObject*>(command.object.Get()), command.values[3],
                    command.values[3] + command.values[1] * size);
                addDraw(command.values[4]);
                break;
            }
            default: break;
            }
        }
        for (const auto& [buffer, range] : ranges)
        {
            GLBuffer& mirror = m_State.Mirror(*buffer);
            if (range.begin >= range.end)
                continue;
            glBindBuffer(GL_COPY_WRITE_BUFFER, mirror.name);
            glBufferSubData(GL_COPY_WRITE_BUFFER, GLintptr(range.begin), GLsizeiptr(range.end - range.begin),
                            buffer->contents + range.begin);
        }
    }

    void Execute(Command& command)
    {
        switch (command.kind)
        {
        case CommandKind::BeginRenderPass: BeginPass(*command.pass); break;
        case CommandKind::EndRenderPass: EndPass(); break;
        case CommandKind::SetRenderPipelineState:
            m_Pipeline = static_cast<RenderPipelineStateObject*>(command.object.Get());
            break;
        case CommandKind::SetDepthStencilState:
            m_DepthStencil = static_cast<DepthStencilStateObject*>(command.object.Get());
            break;
        case CommandKind::SetStencilReferenceValue: m_StencilReference = uint32_t(command.values[0]); break;
        case CommandKind::SetCullMode: m_CullMode = uint32_t(command.values[0]); break;
        case CommandKind::SetFrontFacingWinding: m_Winding = uint32_t(command.values[0]); break;
        case CommandKind::SetDepthBias:
            m_DepthBias = float(command.numbers[0]);
            m_SlopeScale = float(command.numbers[1]);
            break;
        case CommandKind::SetTriangleFillMode: break;  // OpenGL ES draws filled triangles only.
        case CommandKind::SetViewport: std::copy(command.numbers, command.numbers + 6, m_Viewport); break;
        case CommandKind::SetScissorRect: std::copy(command.values, command.values + 4, m_Scissor); break;
        case CommandKind::SetVertexBuffer:
        case CommandKind::SetFragmentBuffer:
        {
            Binding& binding = (command.kind == CommandKind::SetVertexBuffer ? m_VertexBuffers
                                                                             : m_FragmentBuffers)[command.values[1]];
            binding.buffer = static_cast<BufferObject*>(command.object.Get());
            binding.offset = command.values[0];
            break;
        }
        case CommandKind::SetVertexTexture: m_VertexTextures[command.values[0]] = command.object.Get(); break;
        case CommandKind::SetFragmentTexture: m_FragmentTextures[command.values[0]] = command.object.Get(); break;
        case CommandKind::SetVertexSamplerState: m_VertexSamplers[command.values[0]] = command.object.Get(); break;
        case CommandKind::SetFragmentSamplerState:
            m_FragmentSamplers[command.values[0]] = command.object.Get();
            break;
        case CommandKind::DrawPrimitives:
            if (PrepareDraw())
                glDrawArrays(PrimitiveOf(command.values[0]), GLint(command.values[1]), GLsizei(command.values[2]));
            break;
        case CommandKind::DrawIndexedPrimitives:
            if (PrepareDraw())
            {
                auto* indices = static_cast<BufferObject*>(command.object.Get());
                glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_State.Mirror(*indices).name);
                glDrawElements(PrimitiveOf(command.values[0]), GLsizei(command.values[1]),
                               command.values[2] == kIndexTypeUInt32 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                               reinterpret_cast<const void*>(uintptr_t(command.values[3])));
            }
            break;
        case CommandKind::GenerateMipmaps:
            if (GLTexture* texture = TextureOf(command.object); texture != nullptr && texture->texture != 0)
            {
                glBindTexture(texture->target, texture->texture);
                glGenerateMipmap(texture->target);
            }
            break;
        case CommandKind::CopyTexture: Copy(command); break;
        case CommandKind::BeginBlit:
        case CommandKind::EndBlit: break;
        }
    }

    void BeginPass(const RenderPassDescription& pass)
    {
        m_Pass = &pass;
        glBindFramebuffer(GL_FRAMEBUFFER, m_State.passFramebuffer);
        GLenum drawBuffers[kMaxColorAttachments];
        int count = 0;
        for (int i = 0; i < kMaxColorAttachments; ++i)
        {
            glFramebufferTexture2D(GL_FRAMEBUFFER, GLenum(GL_COLOR_ATTACHMENT0 + i), GL_TEXTURE_2D, 0, 0);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GLenum(GL_COLOR_ATTACHMENT0 + i), GL_RENDERBUFFER, 0);
            if (i >= 4)
                continue;
            Attach(GLenum(GL_COLOR_ATTACHMENT0 + i), pass.colors[i].texture, pass.colors[i].level,
                   pass.colors[i].slice);
            drawBuffers[i] = pass.colors[i].texture ? GLenum(GL_COLOR_ATTACHMENT0 + i) : GL_NONE;
            if (pass.colors[i].texture)
                count = i + 1;
        }
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, 0, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
        m_HasDepth = static_cast<bool>(pass.depth.texture);
        m_HasStencil = static_cast<bool>(pass.stencil.texture) && m_HasDepth;
        if (m_HasDepth)
            Attach(m_HasStencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT, pass.depth.texture,
                   pass.depth.level, pass.depth.slice);
        glDrawBuffers(count, drawBuffers);
        glDisable(GL_SCISSOR_TEST);
        std::vector<GLenum> discard;
        for (int i = 0; i < count; ++i)
        {
            const PassColorAttachmentDescription& color = pass.colors[i];
            if (!color.texture)
                continue;
            if (color.loadAction == kLoadActionClear)
            {
                glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
                const GLfloat value[4] = {float(color.clearColor.red), float(color.clearColor.green),
                                          float(color.clearColor.blue), float(color.clearColor.alpha)};
                glClearBufferfv(GL_COLOR, i, value);
            }
            else if (color.loadAction == kLoadActionDontCare)
                discard.push_back(GLenum(GL_COLOR_ATTACHMENT0 + i));
        }
        if (m_HasDepth && pass.depth.loadAction == kLoadActionClear)
        {
            glDepthMask(GL_TRUE);
            const GLfloat depth = float(pass.depth.clearDepth);
            glClearBufferfv(GL_DEPTH, 0, &depth);
        }
        if (m_HasStencil && pass.stencil.loadAction == kLoadActionClear)
        {
            glStencilMask(0xFF);
            const GLint stencil = GLint(pass.stencil.clearStencil);
            glClearBufferiv(GL_STENCIL, 0, &stencil);
        }
        if (!discard.empty())
            glInvalidateFramebuffer(GL_FRAMEBUFFER, GLsizei(discard.size()), discard.data());
        auto* target = static_cast<TextureObject*>(pass.colors[0].texture ? pass.colors[0].texture.Get()
                                                                          : pass.depth.texture.Get());
        const uint64_t level = pass.colors[0].texture ? pass.colors[0].level : pass.depth.level;
        m_TargetWidth = target != nullptr ? target->LevelWidth(level) : 0;
        m_TargetHeight = target != nullptr ? target->LevelHeight(level) : 0;
        m_Viewport[0] = m_Viewport[1] = 0;
        m_Viewport[2] = double(m_TargetWidth);
        m_Viewport[3] = double(m_TargetHeight);
        m_Viewport[4] = 0.0;
        m_Viewport[5] = 1.0;
        m_Scissor[0] = m_Scissor[1] = 0;
        m_Scissor[2] = m_TargetWidth;
        m_Scissor[3] = m_TargetHeight;
        m_Pipeline = nullptr;
        m_DepthStencil = nullptr;
        m_CullMode = kCullModeNone;
        m_Winding = kWindingClockwise;
        m_DepthBias = m_SlopeScale = 0.0f;
        m_StencilReference = 0;
        for (Binding& binding : m_VertexBuffers)
            binding = Binding();
        for (Binding& binding : m_FragmentBuffers)
            binding = Binding();
    }

    void EndPass()
    {
        if (m_Pass == nullptr)
            return;
        const RenderPassDescription& pass = *m_Pass;
        std::vector<GLenum> discard;
        for (int i = 0; i < 4; ++i)
        {
            const PassColorAttachmentDescription& color = pass.colors[i];
            if (!color.texture)
                continue;
            if (color.storeAction == kStoreActionMultisampleResolve && color.resolveTexture)
                Resolve(i, color);
            else if (color.storeAction == kStoreActionDontCare)
                discard.push_back(GLenum(GL_COLOR_ATTACHMENT0 + i));
        }
        if (m_HasDepth && pass.depth.storeAction == kStoreActionDontCare &&
            (!m_HasStencil || pass.stencil.storeAction == kStoreActionDontCare))
            discard.push_back(m_HasStencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT);
        if (!discard.empty())
        {
            glBindFramebuffer(GL_FRAMEBUFFER, m_State.passFramebuffer);
            glInvalidateFramebuffer(GL_FRAMEBUFFER, GLsizei(discard.size()), discard.data());
        }
        m_Pass = nullptr;
    }

    void Resolve(int index, const PassColorAttachmentDescription& color)
    {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_State.passFramebuffer);
        glReadBuffer(GLenum(GL_COLOR_ATTACHMENT0 + index));
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_State.drawFramebuffer);
        GLTexture* resolve = TextureOf(color.resolveTexture);
        if (resolve != nullptr && resolve->texture != 0)
            glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, resolve->texture,
                                   GLint(color.resolveLevel));
        const GLint w = GLint(m_TargetWidth);
        const GLint h = GLint(m_TargetHeight);
        glDisable(GL_SCISSOR_TEST);
        glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, m_State.passFramebuffer);
    }

    void Copy(const Command& command)
    {
        GLTexture* from = TextureOf(command.object);
        GLTexture* to = TextureOf(command.object2);
        if (from == nullptr || to == nullptr || from->texture == 0 || to->texture == 0)
            return;
        const uint64_t* v = command.values;
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_State.readFramebuffer);
        glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, from->texture, GLint(v[1]));
        glReadBuffer(GL_COLOR_ATTACHMENT0);
        glBindTexture(GL_TEXTURE_2D, to->texture);
        glCopyTexSubImage2D(GL_TEXTURE_2D, GLint(v[9]), GLint(v[10]), GLint(v[11]), GLint(v[2]), GLint(v[3]),
                            GLsizei(v[5]), GLsizei(v[6]));
    }

    bool PrepareDraw()
    {
        if (m_Pipeline == nullptr || m_Pass == nullptr)
            return false;
        auto* pipeline = static_cast<GLPipeline*>(m_Pipeline->backendResource.get());
        if (pipeline == nullptr || pipeline->program == 0)
            return false;
        const RenderPipelineDescription& d = m_Pipeline->description;
        glUseProgram(pipeline->program);
        ApplyBlend(d.colors[0]);
        ApplyDepthStencil();
        ApplyRaster();
        glViewport(GLint(m_Viewport[0]), GLint(m_Viewport[1]), GLsizei(m_Viewport[2]), GLsizei(m_Viewport[3]));
        glDepthRangef(float(m_Viewport[4]), float(m_Viewport[5]));
        glEnable(GL_SCISSOR_TEST);
        glScissor(GLint(m_Scissor[0]), GLint(m_Scissor[1]), GLsizei(m_Scissor[2]), GLsizei(m_Scissor[3]));
        ApplyAttributes(*pipeline, d.vertexDescriptor);
        ApplyBlocks(*pipeline);
        ApplyTextures(*pipeline);
        return true;
    }

    void ApplyBlend(const PipelineColorAttachmentDescription& color)
    {
        if (color.blendingEnabled)
        {
            glEnable(GL_BLEND);
            glBlendFuncSeparate(BlendFactorOf(color.sourceRGBBlendFactor), BlendFactorOf(color.destinationRGBBlendFactor),
                                BlendFactorOf(color.sourceAlphaBlendFactor),
                                BlendFactorOf(color.destinationAlphaBlendFactor));
            glBlendEquationSeparate(BlendOperationOf(color.rgbBlendOperation),
                                    BlendOperationOf(color.alphaBlendOperation));
        }
        else
            glDisable(GL_BLEND);
        const uint32_t mask = color.writeMask;
        glColorMask((mask & kColorWriteMaskRed) != 0, (mask & kColorWriteMaskGreen) != 0,
                    (mask & kColorWriteMaskBlue) != 0, (mask & kColorWriteMaskAlpha) != 0);
    }

    void ApplyDepthStencil()
    {
        DepthStencilDescription none;
        const DepthStencilDescription& d = m_DepthStencil != nullptr ? m_DepthStencil->description : none;
        if (m_HasDepth)
        {
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(CompareOf(d.depthCompareFunction));
            glDepthMask(d.depthWriteEnabled ? GL_TRUE : GL_FALSE);
        }
        else
            glDisable(GL_DEPTH_TEST);
        if (!m_HasStencil || (!d.hasFrontFaceStencil && !d.hasBackFaceStencil))
        {
            glDisable(GL_STENCIL_TEST);
            return;
        }
        glEnable(GL_STENCIL_TEST);
        auto face = [&](GLenum which, bool has, const StencilDescription& stencil) {
            StencilDescription always;
            const StencilDescription& s = has ? stencil : always;
            glStencilFuncSeparate(which, CompareOf(s.compareFunction), GLint(m_StencilReference), s.readMask);
            glStencilOpSeparate(which, StencilOperationOf(s.stencilFailureOperation),
                                StencilOperationOf(s.depthFailureOperation),
                                StencilOperationOf(s.depthStencilPassOperation));
            glStencilMaskSeparate(which, s.writeMask);
        };
        face(GL_FRONT, d.hasFrontFaceStencil, d.frontFaceStencil);
        face(GL_BACK, d.hasBackFaceStencil, d.backFaceStencil);
    }

    void ApplyRaster()
    {
        if (m_CullMode == kCullModeNone)
            glDisable(GL_CULL_FACE);
        else
        {
            glEnable(GL_CULL_FACE);
            glCullFace(m_CullMode == kCullModeFront ? GL_FRONT : GL_BACK);
        }
        // The flipped y turns every triangle round.
        glFrontFace(m_Winding == kWindingClockwise ? GL_CCW : GL_CW);
        if (m_DepthBias != 0.0f || m_SlopeScale != 0.0f)
        {
            glEnable(GL_POLYGON_OFFSET_FILL);
            glPolygonOffset(m_SlopeScale, m_DepthBias);
        }
        else
            glDisable(GL_POLYGON_OFFSET_FILL);
    }

    void ApplyAttributes(const GLPipeline& pipeline, const VertexDescription& vertex)
    {
        uint32_t enabled = 0;
        for (int location : pipeline.attributes)
        {
            const VertexAttributeDescription& a = vertex.attributes[location];
            const VertexLayoutDescription& layout = vertex.layouts[a.bufferIndex];
            const Binding& binding = m_VertexBuffers[a.bufferIndex];
            if (binding.buffer == nullptr)
                continue;
            const AttributeFormat format = AttributeFormatOf(a.format);
            if (layout.stepFunction == kVertexStepFunctionConstant)
            {
                float values[4] = {0.0f, 0.0f, 0.0f, 1.0f};
                const uint64_t at = binding.offset + a.offset;
                if (format.type == GL_FLOAT && at + uint64_t(format.size) * 4 <= binding.buffer->length)
                    std::memcpy(values, binding.buffer->contents + at, size_t(format.size) * 4);
                glDisableVertexAttribArray(GLuint(location));
                glVertexAttrib4fv(GLuint(location), values);
                continue;
            }
            glBindBuffer(GL_ARRAY_BUFFER, m_State.Mirror(*binding.buffer).name);
            glEnableVertexAttribArray(GLuint(location));
            glVertexAttribPointer(GLuint(location), format.size, format.type, format.normalized, GLsizei(layout.stride),
                                  reinterpret_cast<const void*>(uintptr_t(binding.offset + a.offset)));
            enabled |= 1u << location;
        }
        for (int location = 0; location < 16; ++location)
            if ((m_State.enabledAttributes & ~enabled & (1u << location)) != 0)
                glDisableVertexAttribArray(GLuint(location));
        m_State.enabledAttributes = enabled;
    }

    void ApplyBlocks(const GLPipeline& pipeline)
    {
        GLintptr scratchOffset = 0;
        for (const GLPipeline::Block& block : pipeline.blocks)
        {
            const Binding& binding = (block.vertex ? m_VertexBuffers : m_FragmentBuffers)[block.bufferIndex];
            if (binding.buffer == nullptr)
                continue;
            if (block.plain)
            {
                SetPlainBlock(block, binding);
                continue;
            }
            const GLsizeiptr size = GLsizeiptr((block.size + 15) / 16 * 16);
            GLBuffer& mirror = m_State.Mirror(*binding.buffer);
            const bool aligned = binding.offset % uint64_t(m_State.uniformAlignment) == 0;
            const bool fits = binding.offset + uint64_t(size) <= binding.buffer->length;
            if (aligned && fits)
            {
                glBindBufferRange(GL_UNIFORM_BUFFER, block.bindingPoint, mirror.name, GLintptr(binding.offset), size);
                continue;
            }
            // A block at an offset GL cannot bind goes through the scratch buffer.
            const GLsizeiptr available = GLsizeiptr(binding.buffer->length - binding.offset);
            glBindBuffer(GL_COPY_READ_BUFFER, mirror.name);
            glBindBuffer(GL_COPY_WRITE_BUFFER, m_State.uniformScratch);
            glCopyBufferSubData(GL_COPY_READ_BUFFER, GL_COPY_WRITE_BUFFER, GLintptr(binding.offset), scratchOffset,
                                std::min(size, available));
            glBindBufferRange(GL_UNIFORM_BUFFER, block.bindingPoint, m_State.uniformScratch, scratchOffset, size);
            scratchOffset += (size + m_State.uniformAlignment - 1) / m_State.uniformAlignment * m_State.uniformAlignment;
        }
    }

    // The words of a plain block straight from the buffer's bytes (a copy when they would pass its end).
    void SetPlainBlock(const GLPipeline::Block& block, const Binding& binding)
    {
        if (block.location < 0)
            return;
        const uint32_t words = (block.size + 15) / 16;
        // Buffers hold whole 16-byte words.
        const uint64_t held = (binding.buffer->length + 15) / 16 * 16;
        const uint8_t* bytes = binding.buffer->contents + binding.offset;
        if (binding.offset % 4 != 0 || binding.offset + uint64_t(words) * 16 > held)
        {
            m_PlainCopy.assign(size_t(words) * 16, 0);
            if (binding.offset < binding.buffer->length)
                std::memcpy(m_PlainCopy.data(), bytes,
                            size_t(std::min<uint64_t>(uint64_t(words) * 16, binding.buffer->length - binding.offset)));
            bytes = m_PlainCopy.data();
        }
        glUniform4uiv(block.location, GLsizei(words), reinterpret_cast<const GLuint*>(bytes));
    }

    void ApplyTextures(const GLPipeline& pipeline)
    {
        for (const GLPipeline::Sampler& sampler : pipeline.samplers)
        {
            Object* textureObject = (sampler.vertex ? m_VertexTextures : m_FragmentTextures)[sampler.textureIndex];
            Object* samplerObject = (sampler.vertex ? m_VertexSamplers : m_FragmentSamplers)[sampler.samplerIndex];
            glActiveTexture(GLenum(GL_TEXTURE0 + sampler.unit));
            auto* texture = static_cast<TextureObject*>(textureObject);
            auto* gl = texture != nullptr ? static_cast<GLTexture*>(texture->backendResource.get()) : nullptr;
            if (gl != nullptr && gl->texture != 0)
                glBindTexture(gl->target, gl->texture);
            auto* state = static_cast<SamplerStateObject*>(samplerObject);
            auto* glSampler = state != nullptr ? static_cast<GLSampler*>(state->backendResource.get()) : nullptr;
            glBindSampler(GLuint(sampler.unit), glSampler != nullptr ? glSampler->sampler : 0);
        }
        glActiveTexture(GL_TEXTURE0);
    }

    ExecutingBackend::State& m_State;
    const RenderPassDescription* m_Pass = nullptr;
    bool m_HasDepth = false;
    bool m_HasStencil = false;
    uint64_t m_TargetWidth = 0;
    uint64_t m_TargetHeight = 0;
    RenderPipelineStateObject* m_Pipeline = nullptr;
    DepthStencilStateObject* m_DepthStencil = nullptr;
    uint32_t m_StencilReference = 0;
    uint32_t m_CullMode = kCullModeNone;
    uint32_t m_Winding = kWindingClockwise;
    float m_DepthBias = 0.0f;
    float m_SlopeScale = 0.0f;
    double m_Viewport[6] = {};
    uint64_t m_Scissor[4] = {};
    Binding m_VertexBuffers[kMaxBufferBindings];
    Binding m_FragmentBuffers[kMaxBufferBindings];
    Object* m_VertexTextures[kMaxTextureBindings] = {};
    Object* m_FragmentTextures[kMaxTextureBindings] = {};
    Object* m_VertexSamplers[kMaxSamplerBindings] = {};
    Object* m_FragmentSamplers[kMaxSamplerBindings] = {};
    std::vector<uint8_t> m_PlainCopy;
};
}  // namespace

std::unique_ptr<ExecutingBackend> ExecutingBackend::Create(std::string& error)
{
    auto state = std::make_unique<State>();
    state->context = gles::Context::Create(gles::kAPIOpenGLES3);
    if (!state->context)
    {
        error = "no OpenGL ES 3.0 context: " + gles::Context::LastError();
        return nullptr;
    }
    ContextScope scope(*state->context);
    glGenVertexArrays(1, &state->vertexArray);
    glGenFramebuffers(1, &state->readFramebuffer);
    glGenFramebuffers(1, &state->drawFramebuffer);
    glGenFramebuffers(1, &state->passFramebuffer);
    glGenBuffers(1, &state->uniformScratch);
    glBindBuffer(GL_UNIFORM_BUFFER, state->uniformScratch);
    glBufferData(GL_UNIFORM_BUFFER, 1 << 20, nullptr, GL_STREAM_DRAW);
    glGetIntegerv(GL_UNIFORM_BUFFER_OFFSET_ALIGNMENT, &state->uniformAlignment);
    const auto* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    state->anisotropy = extensions != nullptr && std::strstr(extensions, "GL_EXT_texture_filter_anisotropic") != nullptr;
    if (state->uniformAlignment <= 0)
        state->uniformAlignment = 256;
    return std::unique_ptr<ExecutingBackend>(new ExecutingBackend(std::move(state)));
}

ExecutingBackend::ExecutingBackend(std::unique_ptr<State> state) : m_State(std::move(state)) {}

ExecutingBackend::~ExecutingBackend()
{
    ContextScope scope(*m_State->context);
    m_State->deletes->Flush();
    glDeleteVertexArrays(1, &m_State->vertexArray);
    const GLuint framebuffers[] = {m_State->readFramebuffer, m_State->drawFramebuffer, m_State->passFramebuffer};
    glDeleteFramebuffers(3, framebuffers);
    glDeleteBuffers(1, &m_State->uniformScratch);
    for (auto& [layer, storage] : m_State->layers)
        glDeleteRenderbuffers(1, &storage.renderbuffer);
}

gles::Context& ExecutingBackend::GetContext() const { return *m_State->context; }

std::string ExecutingBackend::DeviceName() const { return "Zelvo Metal layer on OpenGL ES 3.0"; }

void ExecutingBackend::TextureCreated(TextureObject& texture)
{
    ContextScope scope(*m_State->context);
    const TextureDescription& d = texture.description;
    auto gl = std::make_unique<GLTexture>();
    gl->deletes = m_State->deletes;
    const TextureFormat* format = FindFormat(d.pixelFormat);
    if (format == nullptr)
    {
        TellMessage("Metal layer: pixel format " + std::to_string(d.pixelFormat) + " has no OpenGL ES form; its "
                    "textures sample black");
        texture.backendResource = std::move(gl);
        return;
    }
    gl->internalFormat = format->internalFormat;
    gl->format = format->format;
    gl->type = format->type;
    gl->upload = format->upload;
    gl->depthStencil = d.pixelFormat == kPixelFormatDepth32Float;
    const GLsizei width = GLsizei(d.width);
    const GLsizei height = GLsizei(d.height);
    if (d.sampleCount > 1 || d.pixelFormat == kPixelFormatStencil8)
    {
        glGenRenderbuffers(1, &gl->renderbuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, gl->renderbuffer);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, d.sampleCount > 1 ? GLsizei(d.sampleCount) : 0,
                                         format->internalFormat, width, height);
        texture.backendResource = std::move(gl);
        return;
    }
    glGenTextures(1, &gl->texture);
    gl->target = d.textureType == kTextureTypeCube ? GL_TEXTURE_CUBE_MAP
                 : d.textureType == kTextureType3D ? GL_TEXTURE_3D
                                                   : GL_TEXTURE_2D;
    glBindTexture(gl->target, gl->texture);
    if (gl->target == GL_TEXTURE_3D)
        glTexStorage3D(gl->target, GLsizei(d.mipmapLevelCount), format->internalFormat, width, height,
                       GLsizei(d.depth));
    else
        glTexStorage2D(gl->target, GLsizei(d.mipmapLevelCount), format->internalFormat, width, height);
    glTexParameteri(gl->target, GL_TEXTURE_MAX_LEVEL, GLint(d.mipmapLevelCount - 1));
    if (format->alphaFromRed)
    {
        glTexParameteri(gl->target, GL_TEXTURE_SWIZZLE_R, GL_ZERO);
        glTexParameteri(gl->target, GL_TEXTURE_SWIZZLE_G, GL_ZERO);
        glTexParameteri(gl->target, GL_TEXTURE_SWIZZLE_B, GL_ZERO);
        glTexParameteri(gl->target, GL_TEXTURE_SWIZZLE_A, GL_RED);
    }
    if (format->upload == Upload::Grey)
    {
        if (!m_State->toldGrey)
        {
            m_State->toldGrey = true;
            TellMessage("Metal layer: PVRTC cannot be sampled on this GPU; such textures are drawn mid-grey");
        }
        FillGrey(*gl, d);
    }
    texture.backendResource = std::move(gl);
}

void ExecutingBackend::ReplaceRegion(TextureObject& texture, const Region& region, uint64_t level, uint64_t slice,
                                     const uint8_t* bytes, uint64_t bytesPerRow, uint64_t bytesPerImage)
{
    auto* gl = static_cast<GLTexture*>(texture.backendResource.get());
    if (gl == nullptr || gl->texture == 0 || gl->upload == Upload::Grey)
        return;
    ContextScope scope(*m_State->context);
    const uint32_t pixelFormat = texture.description.pixelFormat;
    glBindTexture(gl->target, gl->texture);
    // Compressed images go to GL tightly packed, one depth slice or face at a time.
    if (gl->upload == Upload::Compressed)
    {
        FormatBlock block;
        GetFormatBlock(pixelFormat, block);
        const uint64_t rowBytes = RowBytesOf(pixelFormat, region.size.width);
        const uint64_t rows = BlockCount(region.size.height, block.height, block.minimumBlocks);
        std::vector<uint8_t> packed(size_t(rowBytes * rows));
        for (uint64_t z = 0; z < region.size.depth; ++z)
        {
            for (uint64_t row = 0; row < rows; ++row)
                std::memcpy(packed.data() + row * rowBytes, bytes + z * bytesPerImage + row * bytesPerRow,
                            size_t(rowBytes));
            const GLsizei size = GLsizei(packed.size());
            if (gl->target == GL_TEXTURE_3D)
                glCompressedTexSubImage3D(gl->target, GLint(level), GLint(region.origin.x), GLint(region.origin.y),
                                          GLint(region.origin.z + z), GLsizei(region.size.width),
                                          GLsizei(region.size.height), 1, gl->internalFormat, size, packed.data());
            else
                glCompressedTexSubImage2D(FaceTarget(*gl, slice), GLint(level), GLint(region.origin.x),
                                          GLint(region.origin.y), GLsizei(region.size.width),
                                          GLsizei(region.size.height), gl->internalFormat, size, packed.data());
        }
        return;
    }
    const uint32_t pixel = BytesPerPixel(pixelFormat);
    if (pixel == 0 || bytesPerRow % pixel != 0)
        return;
    const uint64_t rows = region.size.height;
    if (bytesPerImage == 0)
        bytesPerImage = bytesPerRow * rows;
    std::vector<uint8_t> converted;
    const void* source = bytes;
    GLint rowLength = GLint(bytesPerRow / pixel);
    GLint imageHeight = GLint(bytesPerImage / bytesPerRow);
    if (gl->upload == Upload::SwapRedBlue || gl->upload == Upload::UnormToHalf)
    {
        // Converted into a tight copy.
        const uint64_t tightRow = region.size.width * pixel;
        converted.resize(size_t(tightRow * rows * region.size.depth));
        for (uint64_t z = 0; z < region.size.depth; ++z)
            for (uint64_t row = 0; row < rows; ++row)
                std::memcpy(converted.data() + (z * rows + row) * tightRow,
                            bytes + z * bytesPerImage + row * bytesPerRow, size_t(tightRow));
        if (gl->upload == Upload::SwapRedBlue)
            SwapRedAndBlue(converted.data(), converted.size() / 4);
        else
            UnormToHalf(converted.data(), converted.size() / 2);
        source = converted.data();
        rowLength = GLint(region.size.width);
        imageHeight = GLint(rows);
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rowLength);
    if (gl->target == GL_TEXTURE_3D)
    {
        glPixelStorei(GL_UNPACK_IMAGE_HEIGHT, imageHeight);
        glTexSubImage3D(gl->target, GLint(level), GLint(region.origin.x), GLint(region.origin.y), GLint(region.origin.z),
                        GLsizei(region.size.width), GLsizei(region.size.height), GLsizei(region.size.depth), gl->format,
                        gl->type, source);
        glPixelStorei(GL_UNPACK_IMAGE_HEIGHT, 0);
    }
    else
        glTexSubImage2D(FaceTarget(*gl, slice), GLint(level), GLint(region.origin.x), GLint(region.origin.y),
                        GLsizei(region.size.width), GLsizei(region.size.height), gl->format, gl->type, source);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

void ExecutingBackend::GetBytes(TextureObject& texture, uint8_t* bytes, uint64_t bytesPerRow, uint64_t bytesPerImage,
                                const Region& region, uint64_t level, uint64_t slice)
{
    auto* gl = static_cast<GLTexture*>(texture.backendResource.get());
    const ReadBack read = ReadBackOf(texture.description.pixelFormat);
    if (gl == nullptr || gl->texture == 0 || read == ReadBack::None)
        return;
    ContextScope scope(*m_State->context);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_State->readFramebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    const GLsizei width = GLsizei(region.size.width);
    const GLsizei height = GLsizei(region.size.height);
    if (bytesPerImage == 0)
        bytesPerImage = bytesPerRow * uint64_t(height);
    // GL reads normalized colour as RGBA bytes and float colour as RGBA floats; the layer's bytes
    // are made from those.
    const bool floats = read == ReadBack::Half || read == ReadBack::Float;
    const size_t pixelBytes = floats ? 16 : 4;
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * pixelBytes);
    for (uint64_t z = 0; z < region.size.depth; ++z)
    {
        if (gl->target == GL_TEXTURE_3D)
            glFramebufferTextureLayer(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, gl->texture, GLint(level),
                                      GLint(region.origin.z + z));
        else
            glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, FaceTarget(*gl, slice), gl->texture,
                                   GLint(level));
        glReadBuffer(GL_COLOR_ATTACHMENT0);
        glReadPixels(GLint(region.origin.x), GLint(region.origin.y), width, height, GL_RGBA,
                     floats ? GL_FLOAT : GL_UNSIGNED_BYTE, pixels.data());
        for (GLsizei row = 0; row < height; ++row)
            StoreRow(read, pixels.data() + size_t(row) * size_t(width) * pixelBytes, size_t(width),
                     bytes + z * bytesPerImage + uint64_t(row) * bytesPerRow);
    }
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
}

void ExecutingBackend::SamplerCreated(SamplerStateObject& sampler)
{
    ContextScope scope(*m_State->context);
    auto gl = std::make_unique<GLSampler>();
    gl->deletes = m_State->deletes;
    glGenSamplers(1, &gl->sampler);
    const SamplerDescription& d = sampler.description;
    const bool linear = d.minFilter == kSamplerMinMagFilterLinear;
    GLenum minFilter = linear ? GL_LINEAR : GL_NEAREST;
    if (d.mipFilter == kSamplerMipFilterNearest)
        minFilter = linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    else if (d.mipFilter == kSamplerMipFilterLinear)
        minFilter = linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
    glSamplerParameteri(gl->sampler, GL_TEXTURE_MIN_FILTER, GLint(minFilter));
    glSamplerParameteri(gl->sampler, GL_TEXTURE_MAG_FILTER,
                        d.magFilter == kSamplerMinMagFilterLinear ? GL_LINEAR : GL_NEAREST);
    auto wrap = [](uint32_t mode) { return mode == kSamplerAddressModeRepeat ? GL_REPEAT : GL_CLAMP_TO_EDGE; };
    glSamplerParameteri(gl->sampler, GL_TEXTURE_WRAP_S, wrap(d.sAddressMode));
    glSamplerParameteri(gl->sampler, GL_TEXTURE_WRAP_T, wrap(d.tAddressMode));
    glSamplerParameteri(gl->sampler, GL_TEXTURE_WRAP_R, wrap(d.rAddressMode));
    if (m_State->anisotropy && d.maxAnisotropy > 1)
        glSamplerParameterf(gl->sampler, kTextureMaxAnisotropy, float(d.maxAnisotropy));
    sampler.backendResource = std::move(gl);
}

bool ExecutingBackend::PipelineCreated(RenderPipelineStateObject& pipeline, std::string& error)
{
    auto* vertex = static_cast<FunctionObject*>(pipeline.description.vertexFunction.Get());
    auto* fragment = static_cast<FunctionObject*>(pipeline.description.fragmentFunction.Get());
    if (vertex == nullptr || fragment == nullptr)
    {
        error = "This backend draws with a vertex and a fragment function.";
        return false;
    }
    msl::GlslShader vertexShader, fragmentShader;
    msl::Diagnostic diagnostic;
    if (!msl::TranslateToGlsl(*vertex->module, vertex->entryIndex, vertexShader, diagnostic) ||
        !msl::TranslateToGlsl(*fragment->module, fragment->entryIndex, fragmentShader, diagnostic))
    {
        error = "The program cannot be translated: " + diagnostic.Format();
        return false;
    }
    ContextScope scope(*m_State->context);
    m_State->deletes->Flush();
    GLuint vs = CompileShader(GL_VERTEX_SHADER, vertexShader.source, error);
    if (vs == 0)
        return false;
    GLuint fs = CompileShader(GL_FRAGMENT_SHADER, fragmentShader.source, error);
    if (fs == 0)
    {
        glDeleteShader(vs);
        return false;
    }
    auto gl = std::make_unique<GLPipeline>();
    gl->deletes = m_State->deletes;
    gl->program = glCreateProgram();
    glAttachShader(gl->program, vs);
    glAttachShader(gl->program, fs);
    glLinkProgram(gl->program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = GL_FALSE;
    glGetProgramiv(gl->program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE)
    {
        GLint length = 0;
        glGetProgramiv(gl->program, GL_INFO_LOG_LENGTH, &length);
        std::string log(size_t(std::max(length, 1)), '\0');
        glGetProgramInfoLog(gl->program, length, nullptr, log.data());
        error = "The translated programs do not link: " + log;
        pipeline.backendResource = std::move(gl);
        return false;
    }
    glUseProgram(gl->program);
    for (const msl::GlslShader* shader : {&vertexShader, &fragmentShader})
    {
        const bool isVertex = shader == &vertexShader;
        for (const msl::GlslUniformBlock& block : shader->blocks)
        {
            if (block.plain)
            {
                GLPipeline::Block plain;
                plain.vertex = isVertex;
                plain.bufferIndex = block.bufferIndex;
                plain.size = block.size;
                plain.plain = true;
                plain.location = glGetUniformLocation(gl->program, block.blockName.c_str());
                gl->blocks.push_back(plain);
                continue;
            }
            const GLuint index = glGetUniformBlockIndex(gl->program, block.blockName.c_str());
            if (index == GL_INVALID_INDEX)
                continue;
            const GLuint point = GLuint(block.bufferIndex + (isVertex ? 0 : kMaxBufferBindings));
            glUniformBlockBinding(gl->program, index, point);
            gl->blocks.push_back({isVertex, block.bufferIndex, block.size, point, false, -1});
        }
        for (const msl::GlslSampler& sampler : shader->samplers)
        {
            const GLint location = glGetUniformLocation(gl->program, sampler.uniformName.c_str());
            const GLint unit = GLint(gl->samplers.size());
            if (location >= 0)
                glUniform1i(location, unit);
            gl->samplers.push_back({isVertex, sampler.textureIndex, sampler.samplerIndex, unit});
        }
    }
    glUseProgram(0);
    for (const msl::GlslVertexInput& input : vertexShader.inputs)
        gl->attributes.push_back(input.location);
    pipeline.backendResource = std::move(gl);
    return true;
}

void ExecutingBackend::Commit(CommandBufferObject& commandBuffer)
{
    {
        ContextScope scope(*m_State->context);
        m_State->deletes->Flush();
        Replay(*m_State).Run(commandBuffer.commands);
        GLsync fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, GLuint64(10) * 1000 * 1000 * 1000);
        glDeleteSync(fence);
        for (const ObjectRef& ref : commandBuffer.drawablesToPresent)
        {
            auto* drawable = static_cast<DrawableObject*>(ref.Get());
            auto* texture = static_cast<TextureObject*>(drawable->texture.Get());
            MetalLayer* layer = drawable->layer;
            GLTexture* gl = texture != nullptr ? static_cast<GLTexture*>(texture->backendResource.get()) : nullptr;
            if (layer == nullptr || gl == nullptr || gl->texture == 0)
                continue;
            State::LayerStorage& storage = m_State->layers[layer];
            const uint64_t width = texture->description.width;
            const uint64_t height = texture->description.height;
            if (storage.renderbuffer == 0)
                glGenRenderbuffers(1, &storage.renderbuffer);
            glBindRenderbuffer(GL_RENDERBUFFER, storage.renderbuffer);
            if (storage.width != width || storage.height != height)
            {
                m_State->context->RenderbufferStorageFromDrawable(GL_RENDERBUFFER, layer);
                storage.width = width;
                storage.height = height;
            }
            glBindFramebuffer(GL_READ_FRAMEBUFFER, m_State->readFramebuffer);
            glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, gl->texture, 0);
            glReadBuffer(GL_COLOR_ATTACHMENT0);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_State->drawFramebuffer);
            glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, storage.renderbuffer);
            glDisable(GL_SCISSOR_TEST);
            const GLint w = GLint(width);
            const GLint h = GLint(height);
            // Row 0 of the drawable is its top; the window's is its bottom.
            glBlitFramebuffer(0, 0, w, h, 0, h, w, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glBindRenderbuffer(GL_RENDERBUFFER, storage.renderbuffer);
            m_State->context->PresentRenderbuffer(GL_RENDERBUFFER);
            layer->DrawablePresented();
        }
    }
    CompleteCommandBuffer(commandBuffer);
}

Device CreateExecutingDevice(std::string& error)
{
    std::unique_ptr<ExecutingBackend> backend = ExecutingBackend::Create(error);
    if (!backend)
        return Device();
    return Device::Create(std::move(backend));
}
}  // namespace mtl
