/*
 * Runs the Metal layer's work on an OpenGL ES 3.0 context. Textures, samplers and pipelines get
 * their GL objects when the layer creates them, stored as the object's backendResource, and Commit
 * later replays recorded commands, waits for the GPU and presents the drawables. Entry points that
 * call GL hold a ContextScope, so the caller's own context is current again when they return; Show
 * is the exception and relies on its callers. The GL objects share the state's deletes, flushed
 * here while the context is current. Show remembers the last texture per layer, which is what
 * PresentAgain draws.
 */
#include "Platform/Metal/GL/ExecutingBackend.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "Platform/GLES/Context.h"
#include "Platform/GLES/ShaderProgram.h"
#include "Platform/Metal/GL/CommandReplay.h"
#include "Platform/Metal/GL/ExecutingBackendState.h"
#include "Platform/Metal/Language/GlslTranslator.h"
#include "Platform/Metal/Messages.h"
#include "Platform/Metal/MetalLayer.h"
#include "Platform/Metal/Objects.h"

namespace mtl
{
namespace
{
// GL_EXT_texture_filter_anisotropic's parameter.
constexpr GLenum kTextureMaxAnisotropy = 0x84FE;

// How one layer pixel format is stored and fed to GL. The format and type describe the bytes after
// the conversion named by upload, so R16Unorm lists half floats although callers pass 16-bit
// integers. Compressed rows leave both 0, because those uploads pass internalFormat instead.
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

// Rows fill the struct's fields in order, and the internal format, format and type must be a
// combination OpenGL ES 3.0 accepts. BGRA rows are stored as RGBA, so their bytes are swapped on
// upload and again on read-back. Grey rows must stay RGBA bytes, since FillGrey writes those.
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

// Returns a pointer into the static table, valid for the life of the program, or null for a pixel
// format without a row. TextureCreated turns null into a GLTexture with no GL name.
const TextureFormat* FindFormat(uint32_t pixelFormat)
{
    for (const TextureFormat& format : kTextureFormats)
        if (format.pixelFormat == pixelFormat)
            return &format;
    return nullptr;
}

// The context current for a scope; the caller's back afterwards.
class ContextScope
{
public:
    // A scope opened while the context is already current makes no switch, so nesting scopes costs
    // little.
    explicit ContextScope(gles::Context& context) : m_Previous(gles::Context::GetCurrent())
    {
        if (m_Previous != &context)
            gles::Context::SetCurrent(&context);
    }
    ~ContextScope()
    {
        // Compares with what is current now, not with what the constructor saw, so a switch made
        // inside the scope is undone as well.
        if (gles::Context::GetCurrent() != m_Previous)
            gles::Context::SetCurrent(m_Previous);
    }
    // A copy would restore the previous context a second time, possibly in the middle of another
    // scope's work.
    ContextScope(const ContextScope&) = delete;
    ContextScope& operator=(const ContextScope&) = delete;

private:
    // Not owned, and null when no context was current on entry.
    gles::Context* m_Previous;
};

// A float as a half float, rounded to nearest even.
uint16_t HalfOf(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    // Moves the sign from bit 31 to bit 15, where a half keeps it.
    const uint32_t sign = (bits >> 16) & 0x8000u;
    // Changes the exponent bias from 127 to 15. For 1.0f the field is 127, which gives 15 and in
    // the end 0x3C00.
    const int32_t exponent = int32_t((bits >> 23) & 0xFF) - 127 + 15;
    uint32_t mantissa = bits & 0x7FFFFFu;
    // Infinity and NaN. A NaN's payload is dropped but one mantissa bit is set, since a zero
    // mantissa would turn it into infinity.
    if (((bits >> 23) & 0xFF) == 0xFF)
        return uint16_t(sign | 0x7C00u | (mantissa != 0 ? 0x200u : 0u));
    // Magnitudes from 65536 up are beyond a half's range and become infinity.
    if (exponent >= 31)
        return uint16_t(sign | 0x7C00u);
    // Below 2^-14 a half has no normal form, so the value becomes a subnormal counted in steps of
    // 2^-24.
    if (exponent <= 0)
    {
        // Less than half of the smallest step rounds to zero with the sign kept. Float zeros and
        // subnormals end here too, and the test keeps the shift below at 24 or less.
        if (exponent < -10)
            return uint16_t(sign);
        // A subnormal half has no implied leading one, so the float's is written out before
        // shifting.
        mantissa |= 0x800000u;
        // Runs from 14 to 24. For 2^-24 the exponent is -9 and the shift 23, so 0x800000 becomes
        // 1, the smallest half above zero.
        const uint32_t shift = uint32_t(14 - exponent);
        uint32_t half = mantissa >> shift;
        const uint32_t rest = mantissa & ((1u << shift) - 1);
        const uint32_t halfway = 1u << (shift - 1);
        // A tie goes up only when the kept value is odd. Rounding 0x3FF up gives 0x400, which is
        // already the correct encoding of the smallest normal half.
        if (rest > halfway || (rest == halfway && (half & 1u) != 0))
            ++half;
        return uint16_t(sign | half);
    }
    // Keeps the top 10 of 23 mantissa bits; the 13 dropped ones decide the rounding.
    uint32_t half = (uint32_t(exponent) << 10) | (mantissa >> 13);
    const uint32_t rest = mantissa & 0x1FFFu;
    // A carry out of the mantissa runs into the exponent, as it should. 65535.0f starts as 0x7BFF
    // with a rest of 0x1F00, so it rounds up to 0x7C00, infinity.
    if (rest > 0x1000u || (rest == 0x1000u && (half & 1u) != 0))
        ++half;
    return uint16_t(sign | half);
}

// Works in place, as both forms take two bytes; count is in values, not bytes. 65535 becomes 1.0,
// or 0x3C00, and 0 stays 0. The copies through memcpy allow a buffer without 16-bit alignment.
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
    // GetBytes returns without touching the caller's bytes.
    None,
    RGBA8,
    BGRA8,
    Red8,
    // Read from GL as 32-bit floats, then narrowed by HalfOf.
    Half,
    Float,
};

// Covers fewer formats than the upload table: R32Float, for one, can be uploaded but falls to None
// here.
ReadBack ReadBackOf(uint32_t pixelFormat)
{
    switch (pixelFormat)
    {
    case kPixelFormatRGBA8Unorm:
    case kPixelFormatRGBA8UnormSRGB: return ReadBack::RGBA8;
    case kPixelFormatBGRA8Unorm:
    case kPixelFormatBGRA8UnormSRGB: return ReadBack::BGRA8;
    // A8 is kept in GL's red channel, and the swizzle acts only on sampling, not on framebuffer
    // reads, so its value arrives in red like that of R8.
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
    // The width is in pixels. A source pixel takes 4 bytes, or 16 for Half and Float, and the
    // destination must have room for width pixels of the layer's format.
    switch (read)
    {
    case ReadBack::RGBA8: std::memcpy(destination, source, width * 4); break;
    case ReadBack::BGRA8:
        // The whole row is copied first so that the swap works on the destination and leaves the
        // source as it was.
        std::memcpy(destination, source, width * 4);
        for (size_t i = 0; i < width; ++i)
            std::swap(destination[4 * i], destination[4 * i + 2]);
        break;
    case ReadBack::Red8:
        for (size_t i = 0; i < width; ++i)
            destination[i] = source[4 * i];
        break;
    case ReadBack::Half:
        // Four components a pixel: 16 source bytes become 8.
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

// GL numbers the six cube faces in a row from +X, in the order +X, -X, +Y, -Y, +Z, -Z, so slice 2
// gives +Y. For a cube the slice must be 0 to 5; for other targets it is ignored.
GLenum FaceTarget(const GLTexture& texture, uint64_t slice)
{
    return texture.target == GL_TEXTURE_CUBE_MAP ? GLenum(GL_TEXTURE_CUBE_MAP_POSITIVE_X + slice) : texture.target;
}

// Every level and face of a bound texture of RGBA bytes set to opaque mid-grey.
void FillGrey(const GLTexture& texture, const TextureDescription& d)
{
    // Sized for one slice of level 0. Smaller levels read just the front of it, which works
    // because all pixels are alike.
    std::vector<uint8_t> grey(size_t(d.width * d.height * 4));
    for (size_t i = 0; i < grey.size(); i += 4)
    {
        grey[i] = grey[i + 1] = grey[i + 2] = 0x80;
        grey[i + 3] = 0xFF;
    }
    const uint64_t faces = texture.target == GL_TEXTURE_CUBE_MAP ? 6 : 1;
    for (uint64_t level = 0; level < d.mipmapLevelCount; ++level)
    {
        // Sizes halve per level but stop at 1: an 8 by 2 texture has a level 2 of 2 by 1, not 2 by
        // 0.
        const GLsizei width = GLsizei(std::max<uint64_t>(d.width >> level, 1));
        const GLsizei height = GLsizei(std::max<uint64_t>(d.height >> level, 1));
        // The depth of a 3D texture shrinks with the level as well, so the number of slices is
        // worked out anew for each level.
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
    // The count is in pixels of four bytes. Swapping twice gives the original back, so the same
    // step serves both directions.
    for (size_t i = 0; i < count; ++i)
        std::swap(pixels[4 * i], pixels[4 * i + 2]);
}
}  // namespace

// Returns null with error filled in when no context can be made. Otherwise the GL names made here
// last until the destructor deletes them.
std::unique_ptr<ExecutingBackend> ExecutingBackend::Create(std::string& error)
{
    auto state = std::make_unique<State>();
    state->context = gles::Context::Create(gles::kAPIOpenGLES3);
    if (!state->context)
    {
        error = "no OpenGL ES 3.0 context: " + gles::Context::LastError();
        return nullptr;
    }
    // Must come before the first GL call, since the names below have to belong to this context.
    ContextScope scope(*state->context);
    glGenVertexArrays(1, &state->vertexArray);
    glGenFramebuffers(1, &state->readFramebuffer);
    glGenFramebuffers(1, &state->drawFramebuffer);
    glGenFramebuffers(1, &state->passFramebuffer);
    glGenBuffers(1, &state->uniformScratch);
    glBindBuffer(GL_UNIFORM_BUFFER, state->uniformScratch);
    // Reserves 1 MiB without contents; the data is written later.
    glBufferData(GL_UNIFORM_BUFFER, 1 << 20, nullptr, GL_STREAM_DRAW);
    // GL requires offsets given to glBindBufferRange for uniform buffers to be multiples of this.
    glGetIntegerv(GL_UNIFORM_BUFFER_OFFSET_ALIGNMENT, &state->uniformAlignment);
    const auto* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    // Remembered because SamplerCreated may set the anisotropy parameter only where the extension
    // exists. The null test covers a failed glGetString, which strstr could not take.
    state->anisotropy = extensions != nullptr && std::strstr(extensions, "GL_EXT_texture_filter_anisotropic") != nullptr;
    // OpenGL ES 3.0 lets a driver ask for at most 256, so this fallback meets whatever the real
    // alignment is.
    if (state->uniformAlignment <= 0)
        state->uniformAlignment = 256;
    return std::unique_ptr<ExecutingBackend>(new ExecutingBackend(std::move(state)));
}

ExecutingBackend::ExecutingBackend(std::unique_ptr<State> state) : m_State(std::move(state)) {}

// Members are destroyed after this body has run, so the context still exists while the names are
// deleted.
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

// Sets backendResource on each path. An unknown format gets a GLTexture with no GL name,
// multisampled and stencil textures get a renderbuffer, and the rest get a texture. In the first
// two cases gl->texture stays 0, which is what ReplaceRegion, GetBytes and Show test before they
// touch it.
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
    // OpenGL ES 3.0 has neither multisampled nor stencil-only textures, so these become
    // renderbuffers: they can be rendered to but not sampled.
    if (d.sampleCount > 1 || d.pixelFormat == kPixelFormatStencil8)
    {
        glGenRenderbuffers(1, &gl->renderbuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, gl->renderbuffer);
        // A sample count of 0 gives ordinary single-sampled storage, which a plain stencil buffer
        // needs.
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, d.sampleCount > 1 ? GLsizei(d.sampleCount) : 0,
                                         format->internalFormat, width, height);
        texture.backendResource = std::move(gl);
        return;
    }
    glGenTextures(1, &gl->texture);
    // Types other than cube and 3D are handled as 2D. The target is kept because later binds and
    // uploads must use the same one.
    gl->target = d.textureType == kTextureTypeCube ? GL_TEXTURE_CUBE_MAP
                 : d.textureType == kTextureType3D ? GL_TEXTURE_3D
                                                   : GL_TEXTURE_2D;
    glBindTexture(gl->target, gl->texture);
    if (gl->target == GL_TEXTURE_3D)
        glTexStorage3D(gl->target, GLsizei(d.mipmapLevelCount), format->internalFormat, width, height,
                       GLsizei(d.depth));
    else
        glTexStorage2D(gl->target, GLsizei(d.mipmapLevelCount), format->internalFormat, width, height);
    // Stops sampling at the last level that exists. Levels count from 0, so a texture with one
    // level gets 0; mipmapLevelCount must be at least 1.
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
        // Told once per backend, however many such textures follow.
        if (!m_State->toldGrey)
        {
            m_State->toldGrey = true;
            TellMessage("Metal layer: PVRTC cannot be sampled on this GPU; such textures are drawn mid-grey");
        }
        // Filled here because ReplaceRegion turns away uploads to Grey textures, and fresh storage
        // has undefined contents.
        FillGrey(*gl, d);
    }
    texture.backendResource = std::move(gl);
}

// Copies caller memory into one level, and one face of a cube, along one of three routes:
// compressed blocks are repacked, formats needing conversion go through a tight copy, and the rest
// are read by GL straight from bytes using the caller's strides.
void ExecutingBackend::ReplaceRegion(TextureObject& texture, const Region& region, uint64_t level, uint64_t slice,
                                     const uint8_t* bytes, uint64_t bytesPerRow, uint64_t bytesPerImage)
{
    auto* gl = static_cast<GLTexture*>(texture.backendResource.get());
    // Renderbuffers and formats without a GL form have no texture to write to, and Grey ones must
    // keep their fill.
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
        // These are rows of blocks, not of pixels: an ETC2 region 10 pixels high has three, each 4
        // pixels tall.
        const uint64_t rows = BlockCount(region.size.height, block.height, block.minimumBlocks);
        std::vector<uint8_t> packed(size_t(rowBytes * rows));
        for (uint64_t z = 0; z < region.size.depth; ++z)
        {
            // The caller's rows may be padded, so bytesPerRow steps through the source while
            // rowBytes steps through the packed copy.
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
    // GL_UNPACK_ROW_LENGTH counts whole pixels, so a stride that is not a multiple of the pixel
    // size cannot be expressed and the region is dropped.
    if (pixel == 0 || bytesPerRow % pixel != 0)
        return;
    const uint64_t rows = region.size.height;
    // Zero stands for images that follow each other without a gap.
    if (bytesPerImage == 0)
        bytesPerImage = bytesPerRow * rows;
    std::vector<uint8_t> converted;
    const void* source = bytes;
    // Strides go to GL in pixels: 1024 bytes of RGBA8 are a row length of 256, even if the region
    // is narrower.
    GLint rowLength = GLint(bytesPerRow / pixel);
    GLint imageHeight = GLint(bytesPerImage / bytesPerRow);
    if (gl->upload == Upload::SwapRedBlue || gl->upload == Upload::UnormToHalf)
    {
        // Converted into a tight copy.
        const uint64_t tightRow = region.size.width * pixel;
        // The caller's bytes are const, so conversion needs its own buffer, which must live until
        // the upload call has read it.
        converted.resize(size_t(tightRow * rows * region.size.depth));
        for (uint64_t z = 0; z < region.size.depth; ++z)
            for (uint64_t row = 0; row < rows; ++row)
                std::memcpy(converted.data() + (z * rows + row) * tightRow,
                            bytes + z * bytesPerImage + row * bytesPerRow, size_t(tightRow));
        // SwapRedAndBlue counts 4-byte pixels and UnormToHalf 2-byte values, hence the different
        // divisors.
        if (gl->upload == Upload::SwapRedBlue)
            SwapRedAndBlue(converted.data(), converted.size() / 4);
        else
            UnormToHalf(converted.data(), converted.size() / 2);
        // The pointer and both strides must change together, because the copy has none of the
        // caller's padding.
        source = converted.data();
        rowLength = GLint(region.size.width);
        imageHeight = GLint(rows);
    }
    // With GL's default of 4, a 3-byte row of an R8 texture would be taken as 4 bytes and the
    // following rows would slide.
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
    // Back to GL's defaults. FillGrey sets no unpack state of its own and passes tightly packed
    // rows, so a leftover row length would make it read wrongly.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

// Attaches the texture to the read framebuffer and reads the region one depth slice at a time,
// then converts each row with StoreRow. Nothing is written for renderbuffers or formats without a
// read-back form.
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
    // Four components of one byte or of four bytes each.
    const size_t pixelBytes = floats ? 16 : 4;
    // Holds a single depth slice and is reused for the next, since each is stored before the
    // following read.
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * pixelBytes);
    for (uint64_t z = 0; z < region.size.depth; ++z)
    {
        // A 3D texture can only be attached one layer at a time; a cube face or 2D image has its
        // own target.
        if (gl->target == GL_TEXTURE_3D)
            glFramebufferTextureLayer(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, gl->texture, GLint(level),
                                      GLint(region.origin.z + z));
        else
            glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, FaceTarget(*gl, slice), gl->texture,
                                   GLint(level));
        glReadBuffer(GL_COLOR_ATTACHMENT0);
        glReadPixels(GLint(region.origin.x), GLint(region.origin.y), width, height, GL_RGBA,
                     floats ? GL_FLOAT : GL_UNSIGNED_BYTE, pixels.data());
        // Rows are stored singly because GL's are tight while the caller's may be padded; the
        // padding is left untouched.
        for (GLsizei row = 0; row < height; ++row)
            StoreRow(read, pixels.data() + size_t(row) * size_t(width) * pixelBytes, size_t(width),
                     bytes + z * bytesPerImage + uint64_t(row) * bytesPerRow);
    }
    // Detached because an attachment would keep the texture's storage alive after its name is
    // deleted.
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
    // GL folds the layer's separate min and mip filters into one value. Without a mip filter this
    // plain form samples level 0 only; linear with a nearest mip filter becomes
    // GL_LINEAR_MIPMAP_NEAREST.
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
    // Without the extension the parameter is a GL error, and 1 is already the default.
    if (m_State->anisotropy && d.maxAnisotropy > 1)
        glSamplerParameterf(gl->sampler, kTextureMaxAnisotropy, float(d.maxAnisotropy));
    sampler.backendResource = std::move(gl);
}

// Translates both functions to GLSL, links them, and records for each buffer, texture and vertex
// input where it is found in the program. On failure it returns false with error set and leaves
// backendResource alone.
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
    // The second translation runs only if the first succeeds, so the diagnostic belongs to the
    // function that failed.
    if (!msl::TranslateToGlsl(*vertex->module, vertex->entryIndex, vertexShader, diagnostic) ||
        !msl::TranslateToGlsl(*fragment->module, fragment->entryIndex, fragmentShader, diagnostic))
    {
        error = "The program cannot be translated: " + diagnostic.Format();
        return false;
    }
    ContextScope scope(*m_State->context);
    m_State->deletes->Flush();
    std::string failure;
    const GLuint program =
        gles::BuildShaderProgram(vertexShader.source.c_str(), fragmentShader.source.c_str(), {}, failure);
    if (program == 0)
    {
        error = "The translated program cannot be built: " + failure;
        return false;
    }
    auto gl = std::make_unique<GLPipeline>();
    gl->deletes = m_State->deletes;
    gl->program = program;
    // glUniform1i below writes to the program in use, so this one must be current through the
    // loop.
    glUseProgram(gl->program);
    for (const msl::GlslShader* shader : {&vertexShader, &fragmentShader})
    {
        // The address tells the stage, as the loop visits exactly these two objects.
        const bool isVertex = shader == &vertexShader;
        for (const msl::GlslUniformBlock& block : shader->blocks)
        {
            if (block.plain)
            {
                // A plain block is set through a uniform location and needs no binding point. The
                // location is -1 if the linker dropped the uniform, and GL ignores writes to -1.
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
            // The linker may remove a block that the shader does not use; there is then nothing to
            // bind.
            if (index == GL_INVALID_INDEX)
                continue;
            // Both stages number their buffers from 0 but share GL's binding points, so the
            // fragment stage is shifted: buffer 2 is point 2 for the vertex stage and
            // kMaxBufferBindings + 2 for the fragment stage.
            const GLuint point = GLuint(block.bufferIndex + (isVertex ? 0 : kMaxBufferBindings));
            glUniformBlockBinding(gl->program, index, point);
            gl->blocks.push_back({isVertex, block.bufferIndex, block.size, point, false, -1});
        }
        for (const msl::GlslSampler& sampler : shader->samplers)
        {
            const GLint location = glGetUniformLocation(gl->program, sampler.uniformName.c_str());
            // Units run on across both stages: if the vertex shader has two samplers, the fragment
            // shader's first gets unit 2. The entry is added even if the uniform was dropped, so a
            // unit equals its index in the list.
            const GLint unit = GLint(gl->samplers.size());
            if (location >= 0)
                glUniform1i(location, unit);
            gl->samplers.push_back({isVertex, sampler.textureIndex, sampler.samplerIndex, unit});
        }
    }
    glUseProgram(0);
    // Only the vertex shader's inputs come from vertex buffers.
    for (const msl::GlslVertexInput& input : vertexShader.inputs)
        gl->attributes.push_back(input.location);
    pipeline.backendResource = std::move(gl);
    return true;
}

namespace
{
// Built on first use, so SetPresentOverlay works even from another static object's initialization.
PresentOverlay& Overlay()
{
    static PresentOverlay overlay;
    return overlay;
}
}  // namespace

// Replaces the previous overlay for all layers; passing an empty one turns it off, as Show tests
// it before calling.
void SetPresentOverlay(PresentOverlay overlay) { Overlay() = std::move(overlay); }

// Replays the commands, waits for the GPU, presents the drawables and only then reports
// completion, all on the calling thread.
void ExecutingBackend::Commit(CommandBufferObject& commandBuffer)
{
    {
        // The inner block ends the scope before CompleteCommandBuffer, so the caller's context is
        // back by then.
        ContextScope scope(*m_State->context);
        m_State->deletes->Flush();
        ReplayCommands(*m_State, commandBuffer.commands);
        GLsync fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        // Waits up to 10 seconds, given in nanoseconds; the product needs 64 bits. The flush bit
        // submits the fence, which might otherwise sit unsent while this thread waits for it.
        glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, GLuint64(10) * 1000 * 1000 * 1000);
        glDeleteSync(fence);
        for (const ObjectRef& ref : commandBuffer.drawablesToPresent)
        {
            auto* drawable = static_cast<DrawableObject*>(ref.Get());
            auto* texture = static_cast<TextureObject*>(drawable->texture.Get());
            // A drawable without a layer or texture is passed over and the others are still shown.
            if (drawable->layer != nullptr && texture != nullptr)
                Show(*drawable->layer, *texture);
        }
    }
    CompleteCommandBuffer(commandBuffer);
}

// Copies the texture, flipped, into the layer's window renderbuffer, runs the overlay and
// presents. It opens no ContextScope, so the caller must have made the context current.
void ExecutingBackend::Show(MetalLayer& layer, TextureObject& texture)
{
    GLTexture* gl = static_cast<GLTexture*>(texture.backendResource.get());
    if (gl == nullptr || gl->texture == 0)
        return;
    // Adds an entry the first time a layer is shown. Entries are keyed by the layer's address.
    State::LayerStorage& storage = m_State->layers[&layer];
    const uint64_t width = texture.description.width;
    const uint64_t height = texture.description.height;
    if (storage.renderbuffer == 0)
        glGenRenderbuffers(1, &storage.renderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, storage.renderbuffer);
    if (storage.width != width || storage.height != height)
    {
        // The storage belongs to the window's drawable, so it is asked for again only when the
        // size changes.
        m_State->context->RenderbufferStorageFromDrawable(GL_RENDERBUFFER, &layer);
        storage.width = width;
        storage.height = height;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_State->readFramebuffer);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, gl->texture, 0);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_State->drawFramebuffer);
    glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, storage.renderbuffer);
    // Scissoring also clips blits, and replayed commands may have left it on.
    glDisable(GL_SCISSOR_TEST);
    // Swapping the destination's y corners in the blit does the flip: with h at 600, source row 0
    // lands in row 599.
    const GLint w = GLint(width);
    const GLint h = GLint(height);
    // Row 0 of the drawable is its top; the window's is its bottom.
    glBlitFramebuffer(0, 0, w, h, 0, h, w, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // Runs after the blit and draws on the window's image, not on the texture, so PresentAgain
    // starts from a picture without the overlay.
    if (PresentOverlay& overlay = Overlay())
        overlay(layer, m_State->drawFramebuffer, int(w), int(h));
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Bound again because the overlay may have changed the binding, and presenting works on the
    // bound renderbuffer.
    glBindRenderbuffer(GL_RENDERBUFFER, storage.renderbuffer);
    m_State->context->PresentRenderbuffer(GL_RENDERBUFFER);
    // The reference keeps the texture alive for PresentAgain after the command buffer has let go
    // of it.
    storage.lastShown = ObjectRef::Retain(&texture);
    layer.DrawablePresented();
}

// Shows the layer's last texture once more without replaying commands. Returns false if nothing
// has been shown on the layer; find is used so that asking adds no entry.
bool ExecutingBackend::PresentAgain(MetalLayer& layer)
{
    auto found = m_State->layers.find(&layer);
    if (found == m_State->layers.end() || found->second.lastShown.Get() == nullptr)
        return false;
    ContextScope scope(*m_State->context);
    m_State->deletes->Flush();
    // Kept by the layer's storage while shown: another present may replace it.
    ObjectRef texture = found->second.lastShown;
    Show(layer, *static_cast<TextureObject*>(texture.Get()));
    return true;
}

bool PresentLastDrawableAgain(const Device& device, MetalLayer& layer)
{
    // Gives null for a device with another kind of backend, and the function then returns false.
    auto* backend = dynamic_cast<ExecutingBackend*>(device.GetBackend());
    return backend != nullptr && backend->PresentAgain(layer);
}

Device CreateExecutingDevice(std::string& error)
{
    std::unique_ptr<ExecutingBackend> backend = ExecutingBackend::Create(error);
    // The error text was set by Create; the caller gets an empty Device.
    if (!backend)
        return Device();
    return Device::Create(std::move(backend));
}
}  // namespace mtl
