#pragma once
// After a context loss the device has its dependent resources made again:
// textures, shaders and render textures. Their owners live above the device
// and install the reload they offer; an owner not installed is skipped.

enum ReloadGraphicsResourcesFlags
{
    kReloadRenderTextures = 1,
    kReloadShaders = 2,
    kReloadTextures = 4,
    kReloadAllGraphicsResources = 7,
};

struct GraphicsResourceReloadHooks
{
    void (*reuploadAllTextures)() = nullptr;
    void (*reloadAllShaders)() = nullptr;
    void (*recreateAllRenderTextures)() = nullptr;
};

void SetGraphicsResourceReloadHooks(const GraphicsResourceReloadHooks& hooks);
// The installed hooks, so that one owner can add its own and keep the others'.
const GraphicsResourceReloadHooks& GetGraphicsResourceReloadHooks();

// Bit 2 re-uploads every texture, bit 1 reloads every shader, bit 0 recreates
// every render texture, in that order.
void ReloadGraphicsResources(int flags);
