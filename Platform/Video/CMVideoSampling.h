#pragma once
// Turns each video sample of a camera or a video reader into a texture of the selected rendering
// interface. Without a texture cache (always, on this machine) it owns two GL textures: each
// sample is uploaded into the second one and the two swap, so the texture handed out for a frame
// keeps that frame while the next one uploads. The picture's bottom row goes into GL's first row
// (image buffers keep their rows that way), so the texture is upright for texture coordinates that
// start at the bottom. A video reader's decoded planes are converted into that texture by a shader
// (YuvTextureGLES.h), with no BGRA picture made on the CPU. GL work needs a current OpenGL ES
// context; without one the sampling keeps the picture and answers 0. Main thread.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Platform/Video/CVTextureCache.h"
#include "Platform/Video/ImageBuffer.h"
#include "Platform/Video/SampleBuffer.h"
#include "Platform/Video/YuvTextureGLES.h"

namespace video
{
struct CMVideoSampling
{
    TextureCache* cvTextureCache = nullptr;
    CacheTexture* cvTextureCacheTexture = nullptr;
    // The picture of the last sample.
    ImageBufferRef cvImageBuffer;
    // Both 0 while unused; the first is the texture filled last.
    uint32_t glTex[2] = {0, 0};
    // The size each of glTex holds (0 x 0 before its first picture).
    int texWidth[2] = {0, 0};
    int texHeight[2] = {0, 0};
    // A padded picture's rows packed for the upload, kept so that frames need no new block.
    std::vector<uint8_t> uploadRows;
    // Converts decoded planes into glTex.
    YuvConverterGLES converter;
};

void VideoSamplingInit(CMVideoSampling* sampling);
void VideoSamplingRelease(CMVideoSampling* sampling);
// The sample's picture becomes the current one and its size is written out; the texture that
// holds it, or 0 (no picture, no GL context, or a cache texture that could not be made).
uint64_t VideoSamplingSampleBuffer(CMVideoSampling* sampling, const SampleBuffer* sampleBuffer, size_t* width,
                                   size_t* height);
// The texture of the current picture: the cache texture's, or without a cache the GL texture
// filled last (0 before the first).
uint64_t VideoSamplingCurrentTexture(const CMVideoSampling* sampling);
}  // namespace video
