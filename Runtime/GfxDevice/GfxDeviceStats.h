#pragma once
// What the graphics device did during one frame (draws, primitives, batching,
// buffer uploads, render-target changes, draw time) and the screen-memory
// estimate. Each device embeds two records: the current one and a saved copy.

#include <cstdint>

class GfxDeviceStats
{
public:
    GfxDeviceStats() = default;
    GfxDeviceStats(const GfxDeviceStats&) = default;
    GfxDeviceStats& operator=(const GfxDeviceStats&) = default;

    // Width and height are always stored; the other four only when not negative.
    // Screen memory = width x height x (front + max(samples, 1) x (back + depth)).
    virtual void SetScreenParams(int width, int height, int backBufferBytes, int frontBufferBytes, int depthBytes,
                                 int samples);
    virtual void ReservedNoOp() {}

    // Counts one draw of count indices (or vertices) that took drawTicks.
    void AddDraw(int primitiveType, int count, int vertexCount, int64_t drawTicks);
    // Zeroes every counter and timer; screen values, render-texture memory and timing stay.
    void ResetCounters();
    // Copies every counter, both timers and both float times from source.
    void CopyCountersFrom(const GfxDeviceStats& source);

    struct Counters
    {
        int32_t renderTargetChanges = 0;
        int32_t vertexBufferUploads = 0;
        int32_t vertexBytesUploaded = 0;
        int32_t indexBufferUploads = 0;
        int32_t indexBytesUploaded = 0;
        int32_t drawCalls = 0;
        int32_t triangles = 0;
        int32_t primitives = 0;
        int32_t vertices = 0;
        int32_t batches = 0;
        int32_t batchedDrawCalls = 0;
        int32_t batchedPrimitives = 0;
        int32_t batchedVertices = 0;
        int32_t gpuSkinnedMeshes = 0; // meshes handed to the GPU skinning pass
        int64_t drawTicks = 0;
        int64_t batchingTicks = 0;
        int32_t renderLoopCount = 0;
        int64_t renderLoopTicks[2] = {0, 0};
    };

    Counters counters;

    int32_t screenWidth = 64;
    int32_t screenHeight = 64;
    int32_t frontBufferBytesPerPixel = 4;
    int32_t backBufferBytesPerPixel = 4;
    int32_t depthBytesPerPixel = 4;
    int32_t antiAliasingSamples = 0;
    int32_t screenMemoryBytes = 49152;
    int64_t renderTextureMemoryBytes = 0;

    double timingStart = 0.0;
    float frameTime = 0.0f;
    float renderThreadTime = 0.0f;
    bool timingActive = false;
};
