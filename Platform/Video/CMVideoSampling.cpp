/*
 * Turns each sample's picture into a texture by one of three ways: a cache texture, a shader
 * conversion of decoded planes, or an upload of BGRA rows. The two GL ways write into the second
 * texture of a pair and then swap names and sizes together, so the first is the one filled last.
 * The sampling keeps the picture itself until the next sample or the release. GL state that other
 * code relies on, the texture binding and the unpack alignment, is read before the upload and put
 * back after it.
 */
#include "Platform/Video/CMVideoSampling.h"

#include <EGL/egl.h>
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <cstring>
#include <utility>

#include "Platform/Video/VideoLog.h"

namespace video
{
namespace sampling_detail
{
constexpr const char* kFile = "Classes/Zelvo/CMVideoSampling";

bool HasCurrentContext()
{
    return eglGetCurrentContext() != EGL_NO_CONTEXT;
}

// Logs one recorded error and goes on; nothing is thrown or returned. Since glGetError reports
// whatever was recorded since it was last read, the first check after foreign GL code may report
// that code's error under this line.
void CheckGLError(int line)
{
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR)
        VideoLog(kVideoLogPlain, "OpenGLES error 0x%04X in %s:%i", unsigned(error), kFile, line);
}

void MakeTextures(CMVideoSampling& sampling)
{
    // Without a context the names stay 0, which VideoSamplingSampleBuffer takes as the sign to try
    // again.
    if (!HasCurrentContext())
        return;
    GLuint names[2] = {0, 0};
    glGenTextures(2, names);
    CheckGLError(__LINE__);
    sampling.glTex[0] = names[0];
    sampling.glTex[1] = names[1];
}

// The picture's rows bottom first, tightly packed: a tight picture as it lies, a padded one copied
// (OpenGL ES 2.0 cannot skip a row's padding).
const uint8_t* RowsBottomFirst(CMVideoSampling& sampling, const ImageBuffer& image)
{
    if (image.IsTight())
        return image.GetBaseAddress();
    const size_t rowBytes = size_t(image.GetWidth()) * 4;
    sampling.uploadRows.resize(rowBytes * size_t(image.GetHeight()));
    uint8_t* out = sampling.uploadRows.data();
    // GetRow counts from the top, so a picture of height 3 is written as rows 2, 1, 0. The copy
    // has no padding: a width of 3 gives rows of exactly 12 bytes.
    for (int y = image.GetHeight() - 1; y >= 0; --y, out += rowBytes)
        std::memcpy(out, image.GetRow(y), rowBytes);
    return sampling.uploadRows.data();
}

// The second texture holds the picture now; the two swap.
GLuint SwapTextures(CMVideoSampling& sampling, const ImageBuffer& image)
{
    // Sizes travel with the names, so each slot's size keeps describing the texture in that slot.
    sampling.texWidth[1] = image.GetWidth();
    sampling.texHeight[1] = image.GetHeight();
    std::swap(sampling.glTex[0], sampling.glTex[1]);
    std::swap(sampling.texWidth[0], sampling.texWidth[1]);
    std::swap(sampling.texHeight[0], sampling.texHeight[1]);
    return sampling.glTex[0];
}

GLuint ConvertIntoSecondTexture(CMVideoSampling& sampling, ImageBuffer& image)
{
    const bool resize = sampling.texWidth[1] != image.GetWidth() || sampling.texHeight[1] != image.GetHeight();
    image.LockBaseAddress();
    const bool converted = ConvertI420IntoTexture(sampling.converter, image, sampling.glTex[1], resize);
    image.UnlockBaseAddress();
    CheckGLError(__LINE__);
    // Without a successful conversion there is no swap, and the texture filled before stays first.
    return converted ? SwapTextures(sampling, image) : 0;
}

GLuint UploadIntoSecondTexture(CMVideoSampling& sampling, ImageBuffer& image)
{
    GLint previousAlignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &previousAlignment);
    image.LockBaseAddress();
    const uint8_t* rows = RowsBottomFirst(sampling, image);
    glBindTexture(GL_TEXTURE_2D, sampling.glTex[1]);
    CheckGLError(__LINE__);
    // Matches the rows, whose length is a multiple of 4 because each pixel takes 4 bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // The size is compared with the second texture, not with the one shown last. When pictures
    // change from 640x360 to 1280x720, the first new one reallocates one texture, the second finds
    // the other still at 640x360 and reallocates it, and from the third on storage is reused.
    if (sampling.texWidth[1] == image.GetWidth() && sampling.texHeight[1] == image.GetHeight())
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, image.GetWidth(), image.GetHeight(), GL_BGRA_EXT, GL_UNSIGNED_BYTE, rows);
    else
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.GetWidth(), image.GetHeight(), 0, GL_BGRA_EXT,
                     GL_UNSIGNED_BYTE, rows);
    CheckGLError(__LINE__);
    glPixelStorei(GL_UNPACK_ALIGNMENT, previousAlignment);
    image.UnlockBaseAddress();
    return SwapTextures(sampling, image);
}

void SetSamplingState(GLuint texture)
{
    glBindTexture(GL_TEXTURE_2D, texture);
    CheckGLError(__LINE__);
    // Needed for the texture to be usable at all: the default minifying filter expects mipmaps,
    // which are not made here, and OpenGL ES 2.0 samples sizes that are not powers of two only
    // with clamped edges.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    CheckGLError(__LINE__);
}
}  // namespace sampling_detail

using namespace sampling_detail;

// Overwrites the whole struct without freeing anything, so a sampling already in use has to go
// through VideoSamplingRelease first.
void VideoSamplingInit(CMVideoSampling* sampling)
{
    if (sampling == nullptr)
        return;
    *sampling = CMVideoSampling();
    if (IsTextureCacheSupported())
        sampling->cvTextureCache = CreateTextureCache();
    else
        MakeTextures(*sampling);
}

void VideoSamplingRelease(CMVideoSampling* sampling)
{
    if (sampling == nullptr)
        return;
    // The cache texture goes before the cache it was made from. Deleting GL names acts on the
    // current context, so call this with the textures' own context current. Everything is reset
    // afterwards, so a second call finds nothing to free.
    sampling->cvImageBuffer.reset();
    ReleaseCacheTexture(sampling->cvTextureCacheTexture);
    sampling->cvTextureCacheTexture = nullptr;
    ReleaseTextureCache(sampling->cvTextureCache);
    sampling->cvTextureCache = nullptr;
    if (sampling->glTex[0] != 0 && HasCurrentContext())
    {
        glDeleteTextures(2, sampling->glTex);
        ReleaseYuvConverter(sampling->converter);
        CheckGLError(__LINE__);
    }
    sampling->glTex[0] = sampling->glTex[1] = 0;
    sampling->uploadRows = std::vector<uint8_t>();
}

uint64_t VideoSamplingSampleBuffer(CMVideoSampling* sampling, const SampleBuffer* sampleBuffer, size_t* width,
                                   size_t* height)
{
    if (sampling == nullptr)
        return 0;
    // The old picture is dropped before the new one is looked at. After a sample without a
    // picture, and with no cache texture, VideoSamplingCurrentTexture therefore answers 0 although
    // glTex keeps its names for reuse.
    sampling->cvImageBuffer.reset();
    ImageBufferRef image = sampleBuffer != nullptr ? sampleBuffer->imageBuffer : nullptr;
    if (width != nullptr)
        *width = image != nullptr ? size_t(image->GetWidth()) : 0;
    if (height != nullptr)
        *height = image != nullptr ? size_t(image->GetHeight()) : 0;
    if (image == nullptr)
        return 0;

    uint64_t handle = 0;
    // Planes have no cache texture: they are converted into a GL texture.
    if (IsTextureCacheSupported() && !image->IsPlanar())
    {
        ReleaseCacheTexture(sampling->cvTextureCacheTexture);
        FlushTextureCache(sampling->cvTextureCache);
        sampling->cvTextureCacheTexture =
            CreateCacheTexture(sampling->cvTextureCache, image, image->GetWidth(), image->GetHeight());
        handle = GetCacheTextureHandle(sampling->cvTextureCacheTexture);
    }
    else if (HasCurrentContext())
    {
        // The names are still missing when the sampling was initialised without a context; they
        // are made at the first sample that has one.
        if (sampling->glTex[0] == 0)
            MakeTextures(*sampling);
        GLint previousBinding = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &previousBinding);
        handle = image->IsPlanar() ? ConvertIntoSecondTexture(*sampling, *image) : UploadIntoSecondTexture(*sampling, *image);
        if (GetSelectedRenderingAPI() != kRenderingAPIMetal)
            SetSamplingState(GLuint(handle));
        // The previous binding, not 0: a graphics device that caches its bindings may be in the
        // middle of a frame.
        glBindTexture(GL_TEXTURE_2D, GLuint(previousBinding));
        CheckGLError(__LINE__);
    }
    sampling->cvImageBuffer = std::move(image);
    return handle;
}

uint64_t VideoSamplingCurrentTexture(const CMVideoSampling* sampling)
{
    if (sampling == nullptr)
        return 0;
    // A cache texture takes precedence; glTex counts only while a picture is kept.
    if (sampling->cvTextureCacheTexture != nullptr)
        return GetCacheTextureHandle(sampling->cvTextureCacheTexture);
    return sampling->cvImageBuffer != nullptr ? sampling->glTex[0] : 0;
}
}  // namespace video
