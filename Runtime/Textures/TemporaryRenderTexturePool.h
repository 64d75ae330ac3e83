#pragma once
// Render textures handed out for a few draws and given back at once (image
// effects, shadow and depth passes, grab passes). A request reuses a released
// texture when every property matches; new ones are named "TempBuffer %d";
// released ones that nobody asks for during more than a given number of frames
// are destroyed. The pool knows its textures only by instance ID. Main thread.

#include <cstdint>
#include <set>

class MemoryPool;
class RenderTexture;

// Flags of a request.
enum TemporaryRenderTextureFlags
{
    kTempRTCubemap = 1 << 0,
    kTempRTNoRestore = 1 << 1,
    kTempRTDepthOption = 1 << 2,
};

// Read/write mode of a request.
enum RenderTextureReadWrite
{
    kRTReadWriteDefault = 0,
    kRTReadWriteLinear = 1,
    kRTReadWriteSRGB = 2,
};

class TemporaryRenderTexturePool
{
public:
    TemporaryRenderTexturePool();
    ~TemporaryRenderTexturePool();
    TemporaryRenderTexturePool(const TemporaryRenderTexturePool&) = delete;
    TemporaryRenderTexturePool& operator=(const TemporaryRenderTexturePool&) = delete;

    // A width or height below 1 takes the current camera's size (divided by -value
    // when negative); null without a camera, for a cube map that is not a square
    // power of two, and for anti-aliasing other than 1, 2, 4 or 8. The texture is
    // created on the device on first use.
    RenderTexture* Get(int width, int height, int depthFormat, int colorFormat, uint32_t flags, int readWrite,
                       int antiAliasing);
    // Logs a texture the pool did not hand out.
    void Release(RenderTexture* texture);
    // Ages the pool one frame and destroys free textures older than maxAge frames.
    void ReleaseStale(int maxAge);
    // Destroys every texture the pool knows, taken or free.
    void DestroyAll();

    size_t GetFreeCount() const;
    size_t GetTakenCount() const { return m_Taken.size(); }

private:
    struct FreeEntry
    {
        FreeEntry* previous;
        FreeEntry* next;
        int32_t stamp;
        int32_t instanceID;
    };

    void Unlink(FreeEntry* entry);
    RenderTexture* Reuse(FreeEntry* entry, uint32_t flags);

    FreeEntry* m_FreeHead = nullptr;
    FreeEntry* m_FreeTail = nullptr;
    std::set<int32_t> m_Taken;
    int32_t m_CreatedCount = 0;
    int32_t m_FrameCounter = 0;
    MemoryPool* m_Entries;
};

// Null before CreateTemporaryRenderTexturePool and after DestroyTemporaryRenderTexturePool.
TemporaryRenderTexturePool* GetTemporaryRenderTexturePool();
void CreateTemporaryRenderTexturePool();
// The textures themselves are destroyed before, by DestroyAll.
void DestroyTemporaryRenderTexturePool();
