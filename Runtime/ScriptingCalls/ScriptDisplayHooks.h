#pragma once
// The display surfaces the script-level Display class reads: the shell's display manager installs these
// at start-up. A screen is the platform screen the script-level display stands for (a native handle).
// Without them every size is 0 and no buffer is given.
#include <cstdint>

// The script-level RenderBuffer: a render-texture instance ID, then the native buffer.
struct ScriptRenderBuffer
{
    int32_t renderTextureInstanceID;
    void* buffer;
};

struct ScriptDisplayHooks
{
    void (*getRenderingSize)(void* screen, int* width, int* height) = nullptr;
    void (*getRenderBuffers)(void* screen, void** color, void** depth) = nullptr;
    void (*setRenderingResolution)(void* screen, int width, int height) = nullptr;
};

// Replaces every hook; a default record removes them.
void SetScriptDisplayHooks(const ScriptDisplayHooks& hooks);
