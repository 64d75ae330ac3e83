#pragma once
// The shell's texture-cache functions: textures made from image buffers without a copy through
// memory, by the platform's texture cache of the selected rendering interface. This machine has
// no texture cache, so the shell's capability flag is false and every function that checks it
// answers none or 0; with the flag set by a test, making a cache fails as the platform would.
// The rendering interface is the one the shell chose, asked through the query it installs.
// Main thread.

#include <cstdint>

#include "Platform/Video/ImageBuffer.h"

namespace video
{
// Opaque: the platform's cache and the textures it makes. None can be made on this machine.
struct TextureCache;
struct CacheTexture;

// The rendering interfaces' numbers as the shell counts them.
enum RenderingAPI
{
    kRenderingAPIGLES2 = 2,
    kRenderingAPIGLES3 = 3,
    kRenderingAPIMetal = 4,
};

// The shell's texture-cache capability flag (false until the shell says otherwise).
bool IsTextureCacheSupported();
void SetTextureCacheSupported(bool supported);
// The shell's chosen interface; without a query (or while it answers 0) OpenGL ES 2.
typedef int (*RenderingAPIQuery)();
void SetRenderingAPIQuery(RenderingAPIQuery query);
int GetSelectedRenderingAPI();

// None without the flag; with it the platform's failure is printed ("Error at
// CVOpenGLESTextureCacheCreate: %d") and none answered.
TextureCache* CreateTextureCache();
void ReleaseTextureCache(TextureCache* cache);
void FlushTextureCache(TextureCache* cache);
// None without the flag, a cache or an image.
CacheTexture* CreateCacheTexture(TextureCache* cache, const ImageBufferRef& image, int width, int height);
void ReleaseCacheTexture(CacheTexture* texture);
// 0 without the flag; under Metal an assertion.
uint32_t GetGLTextureFromCVTextureCache(const CacheTexture* texture);
// Under OpenGL ES an assertion.
uint64_t GetMetalTextureFromCVTextureCache(const CacheTexture* texture);
// The Metal texture under Metal, else the GL texture name; 0 for none.
uint64_t GetCacheTextureHandle(const CacheTexture* texture);
bool IsCacheTextureFlipped(const CacheTexture* texture);
}  // namespace video
