/*
 * Answers the texture cache calls on a machine that has no such cache: creation gives null,
 * releasing and flushing do nothing, and handles are 0. Two process-wide settings steer it,
 * whether a cache is claimed to be supported and which function tells the rendering interface.
 * Claiming support sends callers down the cache path, where they meet its failures and log
 * messages.
 */
#include "Platform/Video/CVTextureCache.h"

#include <atomic>

#include "Platform/Video/VideoLog.h"

namespace video
{
namespace
{
std::atomic<bool> g_TextureCacheSupported{false};
std::atomic<RenderingAPIQuery> g_APIQuery{nullptr};
// The platform's answer when a cache cannot be made: this machine has no cache at all.
constexpr int kNoTextureCacheOnThisMachine = -6660;
}  // namespace

bool IsTextureCacheSupported()
{
    return g_TextureCacheSupported.load();
}

void SetTextureCacheSupported(bool supported)
{
    g_TextureCacheSupported.store(supported);
}

void SetRenderingAPIQuery(RenderingAPIQuery query)
{
    g_APIQuery.store(query);
}

int GetSelectedRenderingAPI()
{
    // Loaded once, so that the null test and the call use the same function even if another thread
    // replaces it in between.
    const RenderingAPIQuery query = g_APIQuery.load();
    const int api = query != nullptr ? query() : 0;
    // No query, or a query answering 0, counts as OpenGL ES 2.0.
    return api != 0 ? api : kRenderingAPIGLES2;
}

TextureCache* CreateTextureCache()
{
    // Without support the null comes silently; with support claimed, the error is logged first.
    if (!IsTextureCacheSupported())
        return nullptr;
    // The platform names the OpenGL ES cache for both interfaces.
    VideoLog(kVideoLogPlain, "Error at CVOpenGLESTextureCacheCreate: %d", kNoTextureCacheOnThisMachine);
    return nullptr;
}

void ReleaseTextureCache(TextureCache*) {}

void FlushTextureCache(TextureCache*) {}

CacheTexture* CreateCacheTexture(TextureCache* cache, const ImageBufferRef& image, int, int)
{
    // No cache can exist here, so no cache texture either.
    if (!IsTextureCacheSupported() || cache == nullptr || image == nullptr)
        return nullptr;
    return nullptr;
}

void ReleaseCacheTexture(CacheTexture*) {}

uint32_t GetGLTextureFromCVTextureCache(const CacheTexture*)
{
    if (!IsTextureCacheSupported())
        return 0;
    // A mismatch with the selected interface is only logged; the answer is 0 either way.
    if (GetSelectedRenderingAPI() == kRenderingAPIMetal)
        VideoLog(kVideoLogError, "Assertion failed: ZelvoSelectedRenderingAPI() != apiMetal");
    return 0;
}

uint64_t GetMetalTextureFromCVTextureCache(const CacheTexture*)
{
    if (GetSelectedRenderingAPI() != kRenderingAPIMetal)
        VideoLog(kVideoLogError, "Assertion failed: ZelvoSelectedRenderingAPI() == apiMetal");
    return 0;
}

uint64_t GetCacheTextureHandle(const CacheTexture* texture)
{
    // Tested before the interface is asked for, so a cache texture that could not be made gives 0
    // without logging an assertion.
    if (texture == nullptr)
        return 0;
    return GetSelectedRenderingAPI() == kRenderingAPIMetal ? GetMetalTextureFromCVTextureCache(texture)
                                                           : GetGLTextureFromCVTextureCache(texture);
}

bool IsCacheTextureFlipped(const CacheTexture*)
{
    return false;
}
}  // namespace video
