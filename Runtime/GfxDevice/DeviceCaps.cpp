/*
 * Holds the process-wide capability record, created with its reset values on the first
 * GetDeviceCaps call. FinishCaps later derives prePassCapable from the other fields, so those must
 * be final before it runs.
 */
#include "Runtime/GfxDevice/DeviceCaps.h"

#include "Runtime/GfxDevice/GfxDeviceShellHooks.h"

namespace devicecaps_detail
{
// Below this much physical memory the light pre-pass path is not offered.
const int kPrePassMinimumMemoryMB = 450;

DeviceCaps MakeResetCaps()
{
    DeviceCaps caps;
    ResetDeviceCaps(caps);
    return caps;
}
}

DeviceCaps::DeviceCaps(const DeviceCaps& other) = default;
DeviceCaps& DeviceCaps::operator=(const DeviceCaps& other) = default;

DeviceCaps& GetDeviceCaps()
{
    static DeviceCaps caps = devicecaps_detail::MakeResetCaps();
    return caps;
}

void ResetDeviceCaps(DeviceCaps& caps)
{
    // The parentheses matter: value-initialising zeroes the numbers and flags, which have no
    // initialisers of their own. The assignments below then need to set only the non-zero fields.
    caps = DeviceCaps();
    caps.shaderLevel = 20;
    caps.videoMemoryMB = 16.0f;
    caps.maxLights = 8;
    caps.maxAnisotropy = 1;
    caps.maxTextureUnits = 8;
    caps.maxTexCoords = 1;
    caps.maxTextureStages = 1;
    caps.maxTextureSize = 256;
    caps.maxCubeMapSize = 64;
    caps.maxRenderBufferSize = 128;
    caps.maxRenderTargets = 1;
    caps.hasFixedFunction = true;
    // The bound is inclusive, so 15 of the 60 formats are marked.
    for (int format = 0; format <= 14; ++format)
        caps.textureFormatSupported[format] = true;
    caps.renderTargetFormatSupported[kRTFormatDefault] = true;
    caps.renderTargetFormatSupported[kRTFormatDefaultHDR] = true;
    caps.imageOperationFlag = true;
    caps.renderLoopFlagA = true;
    caps.renderLoopFlagB = true;
    caps.npotRenderTextureFlag = true;
}

void FinishCaps()
{
    DeviceCaps& caps = GetDeviceCaps();
    const int memoryMB = GetPhysicalMemoryMB();
    // A reported size of 0 does not rule the path out; otherwise 449 fails and 450 passes.
    const bool enoughMemory = memoryMB >= devicecaps_detail::kPrePassMinimumMemoryMB || memoryMB == 0;
    caps.prePassCapable = caps.shaderLevel >= 30 && caps.hasRenderTextures
        && caps.renderTargetFormatSupported[kRTFormatDepth] && caps.hasRenderTextureStencil
        && caps.hasTwoSidedStencil && enoughMemory;
}
