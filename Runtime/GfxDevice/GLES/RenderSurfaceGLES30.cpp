/*
 * Allocates the colour and depth surfaces of the OpenGL ES 3.0 device and attaches them to
 * framebuffers. Constructors reserve GL storage, unless they are handed something that already
 * exists, and the attach methods then change whatever framebuffer is bound to GL_FRAMEBUFFER, so
 * the caller binds it first. Textures are held by TextureID and turned into GL names at each
 * attach, while renderbuffers keep their GL name directly. The functions at the end translate
 * format numbers into GL formats and find the transfer pair that texture allocation needs.
 */
#include "Runtime/GfxDevice/GLES/RenderSurfaceGLES30.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Core/MemoryManager.h"
#include "Runtime/GfxDevice/GLES/GLES2TextureUpload.h"
#include "Runtime/GfxDevice/GLES/GlesEntryPoints.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/GfxDevice/TextureNameMap.h"

namespace rendersurfacegles30_detail
{
// The position is the format number, so the order is fixed: 4 gives GL_RGB565 and 19 gives
// GL_R32I. Numbers 1 and 3 have no colour format here and give 0.
const uint32_t kColorFormats[] = {
    GL_RGBA8, 0, GL_RGBA16F, 0, GL_RGB565, GL_RGBA4, GL_RGB5_A1, GL_RGBA8, GL_RGB10_A2, GL_R11F_G11F_B10F,
    GL_RGBA8, GL_RGBA32F, GL_RG32F, GL_RG16F, GL_R32F, GL_R16F, GL_R8, GL_RGBA32I, GL_RG32I, GL_R32I,
};

// glTexImage2D checks the format and type against the internal format even when no pixels are
// passed, so each sized format needs a matching pair.
struct TransferFormat
{
    uint32_t internalFormat;
    uint32_t format;
    uint32_t type;
};

// The sized internal formats of OpenGL ES 3.0 with the pair of their own storage.
const TransferFormat kTransferFormats[] = {
    { GL_R8, GL_RED, GL_UNSIGNED_BYTE },
    { GL_R8_SNORM, GL_RED, GL_BYTE },
    { GL_R16F, GL_RED, GL_HALF_FLOAT },
    { GL_R32F, GL_RED, GL_FLOAT },
    { GL_R8UI, GL_RED_INTEGER, GL_UNSIGNED_BYTE },
    { GL_R8I, GL_RED_INTEGER, GL_BYTE },
    { GL_R16UI, GL_RED_INTEGER, GL_UNSIGNED_SHORT },
    { GL_R16I, GL_RED_INTEGER, GL_SHORT },
    { GL_R32UI, GL_RED_INTEGER, GL_UNSIGNED_INT },
    { GL_R32I, GL_RED_INTEGER, GL_INT },
    { GL_RG8, GL_RG, GL_UNSIGNED_BYTE },
    { GL_RG8_SNORM, GL_RG, GL_BYTE },
    { GL_RG16F, GL_RG, GL_HALF_FLOAT },
    { GL_RG32F, GL_RG, GL_FLOAT },
    { GL_RG8UI, GL_RG_INTEGER, GL_UNSIGNED_BYTE },
    { GL_RG8I, GL_RG_INTEGER, GL_BYTE },
    { GL_RG16UI, GL_RG_INTEGER, GL_UNSIGNED_SHORT },
    { GL_RG16I, GL_RG_INTEGER, GL_SHORT },
    { GL_RG32UI, GL_RG_INTEGER, GL_UNSIGNED_INT },
    { GL_RG32I, GL_RG_INTEGER, GL_INT },
    { GL_RGB8, GL_RGB, GL_UNSIGNED_BYTE },
    { GL_SRGB8, GL_RGB, GL_UNSIGNED_BYTE },
    { GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5 },
    { GL_RGB8_SNORM, GL_RGB, GL_BYTE },
    { GL_R11F_G11F_B10F, GL_RGB, GL_UNSIGNED_INT_10F_11F_11F_REV },
    { GL_RGB9_E5, GL_RGB, GL_UNSIGNED_INT_5_9_9_9_REV },
    { GL_RGB16F, GL_RGB, GL_HALF_FLOAT },
    { GL_RGB32F, GL_RGB, GL_FLOAT },
    { GL_RGB8UI, GL_RGB_INTEGER, GL_UNSIGNED_BYTE },
    { GL_RGB8I, GL_RGB_INTEGER, GL_BYTE },
    { GL_RGB16UI, GL_RGB_INTEGER, GL_UNSIGNED_SHORT },
    { GL_RGB16I, GL_RGB_INTEGER, GL_SHORT },
    { GL_RGB32UI, GL_RGB_INTEGER, GL_UNSIGNED_INT },
    { GL_RGB32I, GL_RGB_INTEGER, GL_INT },
    { GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE },
    { GL_SRGB8_ALPHA8, GL_RGBA, GL_UNSIGNED_BYTE },
    { GL_RGBA8_SNORM, GL_RGBA, GL_BYTE },
    { GL_RGB5_A1, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1 },
    { GL_RGBA4, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4 },
    { GL_RGB10_A2, GL_RGBA, GL_UNSIGNED_INT_2_10_10_10_REV },
    { GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT },
    { GL_RGBA32F, GL_RGBA, GL_FLOAT },
    { GL_RGBA8UI, GL_RGBA_INTEGER, GL_UNSIGNED_BYTE },
    { GL_RGBA8I, GL_RGBA_INTEGER, GL_BYTE },
    { GL_RGB10_A2UI, GL_RGBA_INTEGER, GL_UNSIGNED_INT_2_10_10_10_REV },
    { GL_RGBA16UI, GL_RGBA_INTEGER, GL_UNSIGNED_SHORT },
    { GL_RGBA16I, GL_RGBA_INTEGER, GL_SHORT },
    { GL_RGBA32I, GL_RGBA_INTEGER, GL_INT },
    { GL_RGBA32UI, GL_RGBA_INTEGER, GL_UNSIGNED_INT },
    { GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT },
    { GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT },
    { GL_DEPTH_COMPONENT32F, GL_DEPTH_COMPONENT, GL_FLOAT },
    { GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8 },
    { GL_DEPTH32F_STENCIL8, GL_DEPTH_STENCIL, GL_FLOAT_32_UNSIGNED_INT_24_8_REV },
};

// Tells the attach methods whether the same object must also go to the stencil attachment point.
bool HasStencil(uint32_t internalFormat)
{
    return internalFormat == GL_DEPTH24_STENCIL8 || internalFormat == GL_DEPTH32F_STENCIL8;
}

// Keeps the face within the six cube targets, so -1 becomes 0 and 9 becomes 5.
int ClampFace(int face)
{
    return std::clamp(face, 0, 5);
}

// ID 0 becomes GL name 0, and attaching that name detaches what was there.
GLuint TextureName(TextureID texture)
{
    return texture != 0 ? GLuint(TextureNameMap::Lookup(texture)) : 0;
}

// Finds or makes the texture's GL name and binds it on unit 0.
void BindOnUnitZero(TextureID texture, TextureDimension dimension)
{
    // glTexImage2D works on the currently bound texture, so the constructors call this before they
    // allocate.
    FindOrCreateTextureNameGLES(texture);
    if (GfxDevice* device = GetRealGfxDevice())
        device->SetTexture(kShaderFragment, 0, 0, texture, dimension, std::numeric_limits<float>::infinity());
}

// Attaches mip level 0, the only level the constructors here allocate.
void AttachTexture(GLenum attachment, GLenum target, TextureID texture)
{
    GL().FramebufferTexture2D(GL_FRAMEBUFFER, attachment, target, TextureName(texture), 0);
}
}

using namespace rendersurfacegles30_detail;

RenderSurfaceGLES30::RenderSurfaceGLES30(int type, uint32_t format, int surfaceWidth, int surfaceHeight,
                                         int surfaceSamples)
    : surfaceType(type), internalFormat(format)
{
    width = surfaceWidth;
    height = surfaceHeight;
    samples = surfaceSamples;
}

// With noStorage the surface merely refers to a texture managed elsewhere: nothing is allocated
// here and the destructor leaves the texture alone.
RenderTexture2DGLES30::RenderTexture2DGLES30(TextureID texture, uint32_t format, int surfaceWidth,
                                             int surfaceHeight, bool noStorage)
    : RenderSurfaceGLES30(kSurfaceRenderTexture2D, format, surfaceWidth, surfaceHeight, 1), m_OwnsTexture(!noStorage)
{
    textureID = texture;
    if (noStorage)
        return;
    BindOnUnitZero(texture, kTexDim2D);
    // A format missing from the transfer table leaves both values 0, which GL rejects. The null
    // pixel pointer reserves storage whose contents are undefined until something is rendered or
    // cleared.
    uint32_t transfer = 0, type = 0;
    GetTransferFormatGLES3(format, transfer, type);
    GL().TexImage2D(GL_TEXTURE_2D, 0, GLint(format), surfaceWidth, surfaceHeight, 0, transfer, type, nullptr);
}

RenderTexture2DGLES30::~RenderTexture2DGLES30()
{
    // Deletion goes through the device, so once there is no device the texture is not touched.
    if (GfxDevice* device = GetRealGfxDevice(); device != nullptr && textureID != 0 && m_OwnsTexture)
        device->DeleteTexture(textureID);
}

// The face argument is ignored, since a 2D texture has a single image.
void RenderTexture2DGLES30::AttachColor(int attachment, int)
{
    AttachTexture(GL_COLOR_ATTACHMENT0 + GLenum(attachment), GL_TEXTURE_2D, textureID);
}

void RenderTexture2DGLES30::AttachDepth(int)
{
    AttachTexture(GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, textureID);
    // A packed format holds both parts in one texture. Without this second attachment the
    // framebuffer would have no stencil buffer, and stencil tests would always pass.
    if (HasStencil(internalFormat))
        AttachTexture(GL_STENCIL_ATTACHMENT, GL_TEXTURE_2D, textureID);
}

RenderTextureCubeGLES30::RenderTextureCubeGLES30(TextureID texture, uint32_t format, int surfaceWidth,
                                                 int surfaceHeight)
    : RenderSurfaceGLES30(kSurfaceRenderTextureCube, format, surfaceWidth, surfaceHeight, 1)
{
    textureID = texture;
    BindOnUnitZero(texture, kTexDimCube);
    uint32_t transfer = 0, type = 0;
    GetTransferFormatGLES3(format, transfer, type);
    // The face targets are consecutive GL values, so face 3 is GL_TEXTURE_CUBE_MAP_NEGATIVE_Y. All
    // six get the same size and format, as a complete cube map requires.
    for (GLenum face = 0; face < 6; ++face)
        GL().TexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, GLint(format), surfaceWidth, surfaceHeight, 0,
                        transfer, type, nullptr);
}

void RenderTextureCubeGLES30::AttachColor(int attachment, int cubeFace)
{
    AttachTexture(GL_COLOR_ATTACHMENT0 + GLenum(attachment), GL_TEXTURE_CUBE_MAP_POSITIVE_X + ClampFace(cubeFace),
                  textureID);
}

void RenderTextureCubeGLES30::AttachDepth(int cubeFace)
{
    // Depth and stencil must use the same face, so the target is worked out once for both.
    const GLenum target = GL_TEXTURE_CUBE_MAP_POSITIVE_X + ClampFace(cubeFace);
    AttachTexture(GL_DEPTH_ATTACHMENT, target, textureID);
    if (HasStencil(internalFormat))
        AttachTexture(GL_STENCIL_ATTACHMENT, target, textureID);
}

RenderBufferGLES30::RenderBufferGLES30(uint32_t format, int surfaceWidth, int surfaceHeight, int surfaceSamples,
                                       uint32_t existingName)
    : RenderSurfaceGLES30(kSurfaceRenderBuffer, format, surfaceWidth, surfaceHeight, surfaceSamples)
{
    // A given name is adopted as it is: its storage is not set again, and the destructor does not
    // delete it. The format and size passed in must therefore describe the existing renderbuffer.
    if (existingName != 0)
    {
        renderbuffer = existingName;
        m_OwnsRenderbuffer = false;
        return;
    }
    GL().GenRenderbuffers(1, &renderbuffer);
    // The storage calls act on the bound renderbuffer, and this one stays bound afterwards.
    GL().BindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    // Sample counts 0 and 1 both mean plain storage; a count of 4, for example, takes the
    // multisample call.
    if (surfaceSamples < 2)
        GL().RenderbufferStorage(GL_RENDERBUFFER, format, surfaceWidth, surfaceHeight);
    else
        GL().RenderbufferStorageMultisample(GL_RENDERBUFFER, surfaceSamples, format, surfaceWidth, surfaceHeight);
}

RenderBufferGLES30::~RenderBufferGLES30()
{
    // Calls GL directly, so the context that holds the renderbuffer must be current.
    if (renderbuffer != 0 && m_OwnsRenderbuffer)
        GL().DeleteRenderbuffers(1, &renderbuffer);
}

void RenderBufferGLES30::AttachColor(int attachment, int)
{
    GL().FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + GLenum(attachment), GL_RENDERBUFFER,
                                 renderbuffer);
}

void RenderBufferGLES30::AttachDepth(int)
{
    GL().FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, renderbuffer);
    if (HasStencil(internalFormat))
        GL().FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, renderbuffer);
}

// OpenGL ES has no cube renderbuffer, so each face is a renderbuffer surface of its own. The final
// 0u is the existing name, which makes every face allocate its own storage.
RenderBufferCubeGLES30::RenderBufferCubeGLES30(uint32_t format, int surfaceWidth, int surfaceHeight,
                                               int surfaceSamples)
    : RenderSurfaceGLES30(kSurfaceRenderBufferCube, format, surfaceWidth, surfaceHeight, surfaceSamples)
{
    for (RenderBufferGLES30*& face : faces)
        face = NewObject<RenderBufferGLES30>(kMemGfxDevice, format, surfaceWidth, surfaceHeight, surfaceSamples, 0u);
}

RenderBufferCubeGLES30::~RenderBufferCubeGLES30()
{
    // The faces belong to this object and go back under the memory label they were created with.
    for (RenderBufferGLES30*& face : faces)
        DeleteObject(face, kMemGfxDevice);
}

void RenderBufferCubeGLES30::AttachColor(int attachment, int cubeFace)
{
    // The chosen face is an ordinary renderbuffer surface that ignores its face argument, so -1 is
    // just a filler.
    faces[ClampFace(cubeFace)]->AttachColor(attachment, -1);
}

void RenderBufferCubeGLES30::AttachDepth(int cubeFace)
{
    faces[ClampFace(cubeFace)]->AttachDepth(-1);
}

// Carries only a size: the format is 0 and no GL object is made.
DummyRenderSurfaceGLES30::DummyRenderSurfaceGLES30(int surfaceWidth, int surfaceHeight)
    : RenderSurfaceGLES30(kSurfaceDummy, 0, surfaceWidth, surfaceHeight, 1)
{
}

// Numbers outside the table, such as -1 or 20, fall back to GL_RGBA8, but the 0 entries inside it
// are returned as 0, so callers can still meet 0.
uint32_t GetColorFormatGLES3(int format)
{
    return format >= 0 && format < int(sizeof(kColorFormats) / sizeof(kColorFormats[0])) ? kColorFormats[format]
                                                                                          : GL_RGBA8;
}

// Depth formats 1 and 2 share one packed format, so both bring a stencil part. Numbers other than
// 0 to 2 give 0.
uint32_t GetDepthFormatGLES3(int depthFormat)
{
    switch (depthFormat)
    {
    case 0: return GL_STENCIL_INDEX8;
    case 1:
    case 2: return GL_DEPTH24_STENCIL8;
    default: return 0;
    }
}

// These formats have no stencil part, so AttachDepth fills only the depth attachment for them.
// Unlike above, 1 and 2 differ in precision, and 0 has no format.
uint32_t GetShadowDepthFormatGLES3(int depthFormat)
{
    switch (depthFormat)
    {
    case 1: return GL_DEPTH_COMPONENT16;
    case 2: return GL_DEPTH_COMPONENT24;
    default: return 0;
    }
}

// Both outputs are always written; an unlisted internal format sets them to 0, which callers can
// test for.
void GetTransferFormatGLES3(uint32_t internalFormat, uint32_t& format, uint32_t& type)
{
    for (const TransferFormat& entry : kTransferFormats)
        if (entry.internalFormat == internalFormat)
        {
            format = entry.format;
            type = entry.type;
            return;
        }
    format = type = 0;
}

uint32_t GetBackBufferFormatGLES3()
{
    // The bit counts describe the framebuffer bound at the time of the call, so the back buffer
    // has to be bound.
    const int r = GetGLInteger(GL_RED_BITS), g = GetGLInteger(GL_GREEN_BITS), b = GetGLInteger(GL_BLUE_BITS),
              a = GetGLInteger(GL_ALPHA_BITS);
    if (r == 4 && g == 4 && b == 4 && a == 4)
        return GL_RGBA4;
    if (r == 5 && g == 5 && b == 5 && a == 1)
        return GL_RGB5_A1;
    if (r == 5 && g == 6 && b == 5 && a == 0)
        return GL_RGB565;
    // Eight-bit colour is told apart by alpha: 8/8/8/0 gives GL_RGB8 and 8/8/8/8 gives GL_RGBA8.
    // Other layouts, such as 10/10/10/2, give 0.
    if (r == 8 && g == 8 && b == 8)
        return a == 0 ? GL_RGB8 : (a == 8 ? GL_RGBA8 : 0);
    return 0;
}

// Covers just the integer formats the colour table can yield, numbers 17 to 19. Others, such as
// GL_R8UI, count as not integer here.
bool IsIntegerFormatGLES3(uint32_t internalFormat)
{
    return internalFormat == GL_R32I || internalFormat == GL_RG32I || internalFormat == GL_RGBA32I;
}
