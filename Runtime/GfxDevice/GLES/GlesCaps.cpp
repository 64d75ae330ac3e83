/*
 * Turns the answers of a live GL context into the flags and limits in DeviceCaps, along one path
 * for OpenGL ES 2.0 and one for 3.0. Each path first loads the entry points, which also refreshes
 * the extension list, then reads renderer strings, limits and feature flags, and fills the format
 * arrays last. The order matters because later steps read fields written by earlier ones, such as
 * the GPU family and the half-float type. The 2.0 path tries out many render target formats on the
 * GL itself, while the 3.0 path goes by fixed values and extensions.
 */
#include "Runtime/GfxDevice/GLES/GlesCaps.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "Runtime/Core/Log.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GLES/GlesEntryPoints.h"
#include "Runtime/GfxDevice/GLES/GlesExtensions.h"
#include "Runtime/GfxDevice/GLES/ProgramBinaryCache.h"
#include "Runtime/GfxDevice/GfxDeviceShellHooks.h"

namespace glescaps_detail
{
const GLenum kMaxSamplesQuery = 0x8D57;      // GL_MAX_SAMPLES (APPLE, EXT)
const GLenum kMaxSamplesQueryIMG = 0x9135;   // GL_MAX_SAMPLES_IMG
const GLenum kMaxAnisotropyQuery = 0x84FF;   // GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT
// OpenGL ES 2.0 takes half-float data under this extension value, which differs from the core
// GL_HALF_FLOAT of 3.0, so each set-up stores its own in halfFloatType.
const GLenum kHalfFloatOES = 0x8D61;
const GLenum kMaxDrawBuffersNV = 0x8824;
const GLenum kRedEXT = 0x1903;
const GLenum kRGEXT = 0x8227;
const int kMaxTextureUnits = 32;
// The OpenGL ES 3.0 device's vertex layouts use attributes 0 to 10.
const int kMaxVertexAttribsGLES30 = 11;

// A failed glGetString gives null, and building a std::string from null is undefined, so the
// placeholder keeps later searches and console prints valid.
std::string StringOrUnknown(GLenum name)
{
    const GLubyte* text = GL().GetString(name);
    return text != nullptr ? reinterpret_cast<const char*>(text) : "<unknown>";
}


// Rounds up by doubling from 1: 3000 gives 4096, an exact 2048 stays 2048, and zero or a negative
// value gives 1. The second loop test stops at 1 << 30, because one more shift would overflow int.
int NextPowerOfTwo(int value)
{
    int power = 1;
    while (power < value && power < (1 << 30))
        power <<= 1;
    return power;
}

bool Has(const char* extension)
{
    return HasGLExtension(extension);
}

// Entries not assigned here keep the value they had. The OpenGL ES 3.0 variant calls this first
// and then raises some of the same entries.
void SetTextureFormats(DeviceCaps& caps)
{
    bool* formats = caps.textureFormatSupported;
    formats[2] = formats[5] = formats[8] = formats[9] = false;
    // The S3TC extension covers entries 10 to 12 at once. Without it each needs an extension of
    // its own, so a GL that lists just GL_EXT_texture_compression_dxt1 gets entry 10 but not 11 or
    // 12.
    const bool s3tc = Has("GL_EXT_texture_compression_s3tc");
    formats[10] = s3tc || Has("GL_EXT_texture_compression_dxt1");
    formats[11] = s3tc || Has("GL_CHROMIUM_texture_compression_dxt3") || Has("GL_ANGLE_texture_compression_dxt3");
    formats[12] = s3tc || Has("GL_CHROMIUM_texture_compression_dxt5") || Has("GL_ANGLE_texture_compression_dxt5");
    formats[14] = Has("GL_APPLE_texture_format_BGRA8888") || Has("GL_EXT_texture_format_BGRA8888")
        || Has("GL_IMG_texture_format_BGRA8888");
    const bool pvrtc = Has("GL_IMG_texture_compression_pvrtc");
    for (int format = 30; format <= 33; ++format)
        formats[format] = pvrtc;
    formats[34] = Has("GL_OES_compressed_ETC1_RGB8_texture");
    formats[35] = formats[36] = Has("GL_AMD_compressed_ATC_texture") || Has("GL_ATI_texture_compression_atitc");
}

// The limits both set-ups read the same way.
void ReadLimits(DeviceCaps& caps)
{
    caps.shaderLevel = 30;
    caps.maxLights = 4;
    caps.hasAnisotropicFilter = Has("GL_EXT_texture_filter_anisotropic");
    // The query enum is invalid without the extension, so 1, meaning no anisotropy, is used
    // instead.
    caps.maxAnisotropy = caps.hasAnisotropicFilter ? GetGLInteger(kMaxAnisotropyQuery) : 1;
    // A reported 96 is cut to 32, and 0 would become 1. The next two fields copy the clamped
    // value, so they must follow it.
    caps.maxTextureUnits = std::clamp(GetGLInteger(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS), 1, kMaxTextureUnits);
    caps.maxTexCoords = caps.maxTextureUnits;
    caps.maxTextureStages = caps.maxTextureUnits;
    caps.maxTextureSize = GetGLInteger(GL_MAX_TEXTURE_SIZE);
    caps.maxCubeMapSize = GetGLInteger(GL_MAX_CUBE_MAP_TEXTURE_SIZE);
    caps.maxRenderBufferSize = GetGLInteger(GL_MAX_RENDERBUFFER_SIZE);
}

// Needs hasDepthTexture, hasNativeShadowMaps and halfFloatType to be set already. For the float
// and half formats the extensions decide what is worth probing, and the probe has the last word,
// because a driver can list an extension and still refuse a format as an attachment.
void SetRenderTargetFormats(DeviceCaps& caps)
{
    bool* targets = caps.renderTargetFormatSupported;
    targets[kRTFormatARGB32] = true;
    targets[kRTFormatDepth] = caps.hasDepthTexture;
    targets[kRTFormatShadowMap] = caps.hasNativeShadowMaps;
    targets[kRTFormatR8] = Has("GL_EXT_texture_rg");

    const bool rg = Has("GL_EXT_texture_rg");
    const bool floatTargets = Has("GL_OES_texture_float") && Has("GL_EXT_color_buffer_float");
    const bool halfTargets = Has("GL_OES_texture_half_float") && Has("GL_EXT_color_buffer_half_float");
    const GLenum half = caps.halfFloatType;

    // Lives until the end of the function, so one framebuffer serves all the probes and the
    // destructor then restores the bindings.
    RenderTargetFormatProbe probe;
    targets[kRTFormatRGB565] = probe.IsComplete(GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5);
    targets[kRTFormatARGB4444] = probe.IsComplete(GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4);
    targets[kRTFormatARGB1555] = probe.IsComplete(GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1);
    // Without both float extensions these three entries are not written and keep the value they
    // had on entry; the half formats below work the same way.
    if (floatTargets)
    {
        targets[kRTFormatARGBFloat] = probe.IsComplete(GL_RGBA, GL_RGBA, GL_FLOAT);
        // The short circuit keeps the red and red-green enums away from a GL that does not list
        // GL_EXT_texture_rg.
        targets[kRTFormatRGFloat] = rg && probe.IsComplete(kRGEXT, kRGEXT, GL_FLOAT);
        targets[kRTFormatRFloat] = rg && probe.IsComplete(kRedEXT, kRedEXT, GL_FLOAT);
    }
    if (halfTargets)
    {
        targets[kRTFormatARGBHalf] = probe.IsComplete(GL_RGBA, GL_RGBA, half);
        targets[kRTFormatRGHalf] = rg && probe.IsComplete(kRGEXT, kRGEXT, half);
        targets[kRTFormatRHalf] = rg && probe.IsComplete(kRedEXT, kRedEXT, half);
    }
}

// More than one render target needs both NV extensions, one for the draw-buffer call and one for
// the extra attachment points, plus a loaded DrawBuffersNV. If any is missing the count stays 1;
// otherwise a GL reporting 8 is cut to 4.
void SetMaxRenderTargets(DeviceCaps& caps)
{
    caps.maxRenderTargets = 1;
    if (Has("GL_NV_draw_buffers") && Has("GL_NV_fbo_color_attachments"))
    {
        caps.hasDrawBuffersNV = GL().DrawBuffersNV != nullptr;
        if (caps.hasDrawBuffersNV)
            caps.maxRenderTargets = std::clamp(GetGLInteger(kMaxDrawBuffersNV), 1, 4);
    }
}
}

using namespace glescaps_detail;

// Saves the framebuffer and renderbuffer bindings before replacing them. The new framebuffer stays
// bound for the object's whole life, and IsComplete and the destructor act on whatever is bound,
// so no other framebuffer may be bound between probes.
RenderTargetFormatProbe::RenderTargetFormatProbe()
{
    const GlesEntryPoints& gl = GL();
    gl.GetIntegerv(GL_FRAMEBUFFER_BINDING, &m_SavedFramebuffer);
    gl.GetIntegerv(GL_RENDERBUFFER_BINDING, &m_SavedRenderbuffer);
    gl.GenFramebuffers(1, &m_Framebuffer);
    gl.BindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
    gl.GenRenderbuffers(1, &m_DepthBuffer);
    gl.BindRenderbuffer(GL_RENDERBUFFER, m_DepthBuffer);
    gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, 8, 8);
    gl.GenTextures(1, &m_Texture);
}

RenderTargetFormatProbe::~RenderTargetFormatProbe()
{
    const GlesEntryPoints& gl = GL();
    // Detaching must come before the bindings are restored: these calls act on the bound
    // framebuffer, and after the restore they would strip attachments from the caller's.
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
    gl.BindFramebuffer(GL_FRAMEBUFFER, GLuint(m_SavedFramebuffer));
    gl.BindRenderbuffer(GL_RENDERBUFFER, GLuint(m_SavedRenderbuffer));
    gl.DeleteFramebuffers(1, &m_Framebuffer);
    gl.DeleteRenderbuffers(1, &m_DepthBuffer);
    gl.DeleteTextures(1, &m_Texture);
}

// Respecifies level 0 of the one shared texture on each call, so probes can follow each other in
// any order. The depth buffer is attached too, which makes the answer one about the colour format
// combined with 16-bit depth.
bool RenderTargetFormatProbe::IsComplete(uint32_t internalFormat, uint32_t format, uint32_t type)
{
    const GlesEntryPoints& gl = GL();
    gl.BindTexture(GL_TEXTURE_2D, m_Texture);
    // With nearest filtering the texture is complete with level 0 alone; the default minification
    // filter would expect mipmaps.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The type sets the precision asked for: GL_RGBA with GL_FLOAT tests a float target, with
    // GL_UNSIGNED_SHORT_4_4_4_4 a 4-bit one. The null pointer allocates storage without uploading
    // pixels.
    gl.TexImage2D(GL_TEXTURE_2D, 0, GLint(internalFormat), 8, 8, 0, format, type, nullptr);
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_Texture, 0);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_DepthBuffer);
    const GLenum status = gl.CheckFramebufferStatus(GL_FRAMEBUFFER);
    gl.BindTexture(GL_TEXTURE_2D, 0);
    return status == GL_FRAMEBUFFER_COMPLETE;
}

// Must run after LoadEntryPointsGLES20, which clears the slots filled here, and before
// ReadRendererInfo, which uses the query enum. The flags are raised here but never lowered, so
// caps has to arrive with them clear.
void ChooseMultisampleExtension(DeviceCaps& caps)
{
    GlesEntryPoints& table = GetGlesEntryPointsES2();
    if (Has("GL_APPLE_framebuffer_multisample"))
    {
        void* storage = LookUpGLFunction("glRenderbufferStorageMultisampleAPPLE");
        void* resolve = LookUpGLFunction("glResolveMultisampleFramebufferAPPLE");
        // Multisampled storage is of no use here without the resolve call, so the flag goes up
        // only when both functions were found.
        if (storage != nullptr && resolve != nullptr)
        {
            table.RenderbufferStorageMultisample = reinterpret_cast<PFNGLRENDERBUFFERSTORAGEMULTISAMPLEEXTPROC>(storage);
            table.ResolveMultisampleFramebufferAPPLE = reinterpret_cast<PFNGLRESOLVEMULTISAMPLEFRAMEBUFFERAPPLEPROC>(resolve);
            caps.hasAppleMultisample = true;
            caps.maxSamplesQueryEnum = kMaxSamplesQuery;
        }
        else
        {
            table.RenderbufferStorageMultisample = nullptr;
            table.ResolveMultisampleFramebufferAPPLE = nullptr;
        }
    }
    // The IMG form wins when both are listed. This choice fixes the function names and the query
    // enum together, as IMG has its own value for the maximum sample count.
    const bool img = Has("GL_IMG_multisampled_render_to_texture");
    if (img || Has("GL_EXT_multisampled_render_to_texture"))
    {
        void* storage = LookUpGLFunction(img ? "glRenderbufferStorageMultisampleIMG" : "glRenderbufferStorageMultisampleEXT");
        void* attach = LookUpGLFunction(img ? "glFramebufferTexture2DMultisampleIMG" : "glFramebufferTexture2DMultisampleEXT");
        if (storage != nullptr && attach != nullptr)
        {
            table.RenderbufferStorageMultisample = reinterpret_cast<PFNGLRENDERBUFFERSTORAGEMULTISAMPLEEXTPROC>(storage);
            table.FramebufferTexture2DMultisample = reinterpret_cast<PFNGLFRAMEBUFFERTEXTURE2DMULTISAMPLEEXTPROC>(attach);
            caps.hasMultisampleRenderToTextureExt = true;
            caps.maxSamplesQueryEnum = img ? kMaxSamplesQueryIMG : kMaxSamplesQuery;
        }
        else
        {
            table.RenderbufferStorageMultisample = nullptr;
            table.FramebufferTexture2DMultisample = nullptr;
        }
    }
}

// Both set-ups must decide hasMultisample before calling this, and must have loaded the entry
// points, since the strings and limits come from the GL.
void ReadRendererInfo(DeviceCaps& caps)
{
    caps.rendererString = StringOrUnknown(GL_RENDERER);
    caps.vendorString = StringOrUnknown(GL_VENDOR);
    caps.versionString = StringOrUnknown(GL_VERSION);
    caps.driverVersionString = ParseDriverVersion(caps.versionString);
    caps.fullVersionString = caps.versionString;

    const int memoryMB = GetPhysicalMemoryMB();
    // Estimates video memory as a quarter of physical memory rounded up to a power of two: 1900 MB
    // becomes 2048 and gives 512. A size of zero or less gives 0.
    caps.videoMemoryMB = memoryMB > 0 ? float(NextPowerOfTwo(memoryMB) / 4) : 0.0f;

    caps.maxVertexAttribs = GetGLInteger(GL_MAX_VERTEX_ATTRIBS);
    caps.maxVaryingVectors = GetGLInteger(GL_MAX_VARYING_VECTORS);
    caps.maxVertexTextureUnits = GetGLInteger(GL_MAX_VERTEX_TEXTURE_IMAGE_UNITS);
    // Zero means that no multisample extension picked an enum. The query itself still waits for
    // hasMultisample, because a plain OpenGL ES 2.0 context does not know the enum.
    if (caps.maxSamplesQueryEnum == 0)
        caps.maxSamplesQueryEnum = kMaxSamplesQuery;
    if (caps.hasMultisample)
        caps.maxSamples = GetGLInteger(caps.maxSamplesQueryEnum);

    const std::string& renderer = caps.rendererString;
    // Families are found by case-sensitive substring, and more than one flag can end up true: an
    // Adreno renderer finishes with both isAdreno and isPowerVR set. A test on isPowerVR therefore
    // does not rule out the others.
    caps.isPowerVR = renderer.find("PowerVR") != std::string::npos;
    caps.isMali = renderer.find("Mali") != std::string::npos;
    caps.isAdreno = renderer.find("Adreno") != std::string::npos;
    caps.isTegra = renderer.find("Tegra") != std::string::npos;
    caps.isIntel = renderer.find("Intel") != std::string::npos;
    caps.isVivante = renderer.find("Vivante") != std::string::npos;
    // Every GPU takes the PowerVR paths: the target platform has no other.
    caps.isPowerVR = true;
    caps.useClearForDiscard = true;

    caps.hasAlphaTestQCOM = Has("GL_QCOM_alpha_test") && GL().AlphaFuncQCOM != nullptr;
    caps.orphanOnUpload = false;

    ConsolePrintf("Renderer: %s\n", caps.rendererString.c_str());
    ConsolePrintf("Vendor:   %s\n", caps.vendorString.c_str());
    ConsolePrintf("Version:  %s\n", caps.versionString.c_str());
    if (GL().GetString(GL_EXTENSIONS) == nullptr)
        ConsolePrintf("glGetString(GL_EXTENSIONS) - failure");
    else if (GetPrintGLExtensions())
        PrintConsoleLines(GetGLExtensionString().c_str(), -1);
}

void SetUpContextGLES20(DeviceCaps& caps)
{
    LoadEntryPointsGLES20(GetGlesEntryPointsES2());
    ChooseMultisampleExtension(caps);
    caps.hasMultisampleRenderToTexture = caps.hasMultisampleRenderToTextureExt;
    // Has to be settled before ReadRendererInfo, which skips the sample limit when this is false.
    caps.hasMultisample = caps.hasAppleMultisample || caps.hasMultisampleRenderToTextureExt;
    ReadRendererInfo(caps);
    caps.halfFloatType = kHalfFloatOES;
    caps.hasProgramBinaryCache = Has("GL_OES_get_program_binary") && EnableProgramBinaryCache(caps);
    caps.useUniformBlocks = false;
    // Uses the family flags, so it must stay after ReadRendererInfo.
    caps.highpFloatDefault = caps.isTegra || caps.isAdreno;
}

void SetUpCapsGLES20(DeviceCaps& caps)
{
    SetUpContextGLES20(caps);

    ReadLimits(caps);
    SetMaxRenderTargets(caps);

    caps.hasMipLevelBias = Has("GL_EXT_texture_lod_bias");
    caps.hasMaxMipLevel = Has("GL_APPLE_texture_max_level");
    caps.hasBlendColorFactors = true;
    caps.hasSeparateAlphaBlend = true;
    caps.hasBlendSubtract = true;
    caps.hasBlendMinMax = Has("GL_EXT_blend_minmax");
    caps.hasBlendLogicOps = false;
    caps.compressImagesOnLoad = false;
    caps.hasRenderTextureMipmaps = true;
    caps.hasTexture3D = false;
    // The || binds tighter than ?:, so either extension gives 2 and neither gives 1.
    caps.npotSupport = Has("GL_OES_texture_npot") || Has("GL_ARB_texture_non_power_of_two") ? 2 : 1;
    caps.npotRenderTextureSupport = caps.npotSupport;
    caps.hasSRGB = false;
    caps.hasRenderTextures = true;
    caps.hasRenderToCubemap = true;
    caps.npotRestrictedExcludesCompressed = true;
    caps.hasPointLightShadows = true;
    caps.hasPackedDepthStencil = Has("GL_OES_packed_depth_stencil");
    caps.hasRenderTextureStencil = caps.hasPackedDepthStencil;
    // Adreno without depth cube maps gives up render-texture stencil even when packed
    // depth-stencil exists. This must stay ahead of hasStencilWithDepthTexture, which builds on
    // the result; two-sided stencil follows the packed format alone.
    if (caps.isAdreno && !Has("GL_OES_depth_texture_cube_map"))
        caps.hasRenderTextureStencil = false;
    caps.hasDepthTexture = Has("GL_OES_depth_texture") || Has("GL_GOOGLE_depth_texture");
    caps.hasStencilWithDepthTexture = caps.hasRenderTextureStencil && caps.hasDepthTexture;
    caps.hasNativeShadowMaps = Has("GL_EXT_shadow_samplers");
    caps.renderLoopFlagA = false;
    caps.useClearForDiscard = true;
    caps.hasTwoSidedStencil = caps.hasPackedDepthStencil;
    caps.renderLoopFlagB = false;
    caps.hasHalfFloatVertices = Has("GL_OES_vertex_half_float");
    caps.meshColorFlag = false;
    caps.intermediateFlag = true;

    caps.dynamicVertexFlag = false;
    caps.pvrFamilyWorkaround = caps.isPowerVR || caps.isAdreno;
    caps.clientIndicesForQuads = caps.isPowerVR || caps.isAdreno || caps.isMali;
    caps.clientIndices = true;
    caps.hasDepth24 = Has("GL_OES_depth24");
    const GlesEntryPoints& gl = GL();
    // A listed extension is not enough: the map function and its unmap partner must both have
    // loaded. UnmapBuffer serves both mapping flags.
    caps.hasMapBuffer = Has("GL_OES_mapbuffer") && gl.MapBufferOES != nullptr && gl.UnmapBuffer != nullptr;
    caps.hasMapBufferRange = Has("GL_EXT_map_buffer_range") && gl.MapBufferRange != nullptr && gl.UnmapBuffer != nullptr;
    caps.hasDiscardFramebuffer = Has("GL_EXT_discard_framebuffer") && gl.DiscardFramebufferEXT != nullptr;
    caps.hasHalfFloatLinearFilter = Has("GL_OES_texture_half_float_linear");
    caps.colorMaskWorkaround = GetDeviceGeneration() == 10 && IsSystemVersionInRange("4.3", "5.0");
    // Goes by the version the driver reports, so an Adreno whose string says OpenGL ES 3.0 does
    // not get this flag even in the 2.0 set-up.
    caps.adrenoES2Workaround = caps.isAdreno && caps.versionString.find("OpenGL ES 2") != std::string::npos;
    caps.smallMeshFlag = false;
    caps.zeroColorMaskWorkaround = false;
    caps.hasNonlinearDepth = Has("GL_NV_depth_nonlinear");

    SetTextureFormats(caps);
    SetRenderTargetFormats(caps);
}

namespace glescaps_detail
{
// The 2.0 rules run first because they set entries 5, 8 and 9 to false, which the lines below turn
// to true; entry 2 stays false. Entry 34 no longer depends on the ETC1 extension, since the ETC2
// decoding that OpenGL ES 3.0 requires also reads ETC1 data.
void SetTextureFormatsGLES30(DeviceCaps& caps)
{
    SetTextureFormats(caps);
    bool* formats = caps.textureFormatSupported;
    formats[5] = formats[8] = formats[9] = true;
    formats[34] = true;
    for (int format = 41; format <= 47; ++format)
        formats[format] = true;
    const bool astc = Has("GL_KHR_texture_compression_astc_ldr");
    for (int format = 48; format <= 59; ++format)
        formats[format] = astc;
}

void SetRenderTargetFormatsGLES30(DeviceCaps& caps)
{
    bool* targets = caps.renderTargetFormatSupported;
    for (int format : { kRTFormatARGB32, kRTFormatDepth, kRTFormatShadowMap, kRTFormatRGB565, kRTFormatARGB4444,
                        kRTFormatARGB1555, kRTFormatDefault, kRTFormatA2R10G10B10, kRTFormatDefaultHDR, kRTFormatR8,
                        kRTFormatARGBInt, kRTFormatRGInt, kRTFormatRInt })
        targets[format] = true;
    targets[kRTFormatARGB64] = false;
    // The full float extension brings the half formats too. A GL with just the half-float
    // extension gets the three Half entries and not the three Float ones.
    const bool floatTargets = Has("GL_EXT_color_buffer_float");
    const bool halfTargets = floatTargets || Has("GL_EXT_color_buffer_half_float");
    targets[kRTFormatARGBHalf] = halfTargets;
    targets[kRTFormatRGHalf] = halfTargets;
    targets[kRTFormatRHalf] = halfTargets;
    targets[kRTFormatARGBFloat] = floatTargets;
    targets[kRTFormatRGFloat] = floatTargets;
    targets[kRTFormatRFloat] = floatTargets;
}
}

// Multisampling is core in 3.0, so its flag and query enum are set directly, before
// ReadRendererInfo reads the sample limit through them.
void SetUpContextGLES30(DeviceCaps& caps)
{
    LoadEntryPointsGLES30(GetGlesEntryPointsES3());
    caps.hasMultisample = true;
    caps.maxSamplesQueryEnum = kMaxSamplesQuery;
    ReadRendererInfo(caps);
    // Has to follow ReadRendererInfo, which stores the raw limit: 16 is lowered to 11, while a
    // smaller number is kept.
    caps.maxVertexAttribs = std::min(caps.maxVertexAttribs, kMaxVertexAttribsGLES30);
    caps.halfFloatType = GL_HALF_FLOAT;
    caps.hasProgramBinaryCache = EnableProgramBinaryCache(caps);
    caps.useUniformBlocks = true;
    caps.highpFloatDefault = true;
}

void SetUpCapsGLES30(DeviceCaps& caps)
{
    SetUpContextGLES30(caps);

    ReadLimits(caps);
    caps.maxRenderTargets = std::min(GetGLInteger(GL_MAX_COLOR_ATTACHMENTS), 4);

    caps.hasMipLevelBias = true;
    caps.hasMaxMipLevel = true;
    caps.hasBlendColorFactors = true;
    caps.hasSeparateAlphaBlend = true;
    caps.hasBlendSubtract = true;
    caps.hasBlendMinMax = true;
    caps.hasBlendLogicOps = false;
    caps.compressImagesOnLoad = false;
    caps.hasRenderTextureMipmaps = false;
    caps.hasTexture3D = true;
    caps.npotSupport = 2;
    caps.npotRenderTextureSupport = 2;
    caps.hasSRGB = false;
    caps.hasRenderTextures = true;
    caps.hasPointLightShadows = true;
    caps.hasPackedDepthStencil = true;
    caps.hasRenderTextureStencil = true;
    caps.hasDepthTexture = true;
    caps.hasStencilWithDepthTexture = true;
    caps.hasNativeShadowMaps = true;
    caps.renderLoopFlagA = false;
    caps.useClearForDiscard = true;
    caps.hasTwoSidedStencil = true;
    caps.renderLoopFlagB = false;
    caps.hasHalfFloatVertices = true;
    caps.meshColorFlag = false;
    caps.intermediateFlag = false;

    caps.maxUniformBlockSize = GetGLInteger(GL_MAX_UNIFORM_BLOCK_SIZE);
    caps.maxVertexUniformComponents = GetGLInteger(GL_MAX_VERTEX_UNIFORM_COMPONENTS);
    // ReadRendererInfo has set orphanOnUpload to false, so this comes out false on Adreno and true
    // elsewhere.
    caps.bufferUploadFlag = caps.isAdreno ? caps.orphanOnUpload : true;
    caps.skinningInfoFlag = true;
    caps.uniformBufferSkinningAllowed = !caps.isAdreno;
    caps.dynamicBufferFlag = false;
    caps.isMaliEmulator = caps.rendererString.find("Mali OpenGL ES Emulator") != std::string::npos;

    SetTextureFormatsGLES30(caps);
    SetRenderTargetFormatsGLES30(caps);
}
