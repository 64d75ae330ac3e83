#pragma once
// What the graphics device asks of the application shell: the rendering
// interface it chose, how it owns the OpenGL ES context, the machine's memory
// and model, and the presentation step. The engine cannot include the shell,
// so the shell installs these answers at start-up; tests install their own.
// Every hook may be left null: the device then uses the answer given beside it.

// Rendering interfaces as the shell numbers them.
enum RenderingAPI
{
    kRenderingAPINone = 0,
    kRenderingAPIGLES20 = 2,
    kRenderingAPIGLES30 = 3,
    kRenderingAPIMetal = 4,
};

struct GfxDeviceShellHooks
{
    // The interface chosen when the display was created (null: none).
    int (*getSelectedRenderingAPI)() = nullptr;

    // Run by the OpenGL ES device creators before the device is built; true when
    // the shell's context exists and is current (null: the caller's current context counts).
    bool (*initializeGLESContext)() = nullptr;
    // Asked every frame (null: valid).
    bool (*isGLESDeviceStateValid)() = nullptr;
    // Recovers from an invalid state; sets needsReset when the device must rebuild (null: success, no reset).
    bool (*handleGLESDeviceInvalidState)(bool& needsReset) = nullptr;
    // Makes the display's context current on the calling thread, or no context (null: nothing).
    void (*acquireGLESContext)() = nullptr;
    void (*releaseGLESContext)() = nullptr;

    // Physical memory in MB, 0 when unknown (null: 0).
    int (*getPhysicalMemoryMB)() = nullptr;
    // The device generation number of the hardware model (null: 0).
    int (*getDeviceGeneration)() = nullptr;
    // True when the running system version is at least from and below to (null: false).
    bool (*isSystemVersionInRange)(const char* from, const char* to) = nullptr;
    // Records frame statistics and presents the display's surface (null: nothing).
    void (*presentFrame)() = nullptr;
    // Run by the OpenGL ES devices as each frame begins, on the thread that draws (null: nothing).
    void (*beginFrame)() = nullptr;
};

// Replaces every hook at once; pass a default-constructed record to remove them.
void SetGfxDeviceShellHooks(const GfxDeviceShellHooks& hooks);
const GfxDeviceShellHooks& GetGfxDeviceShellHooks();

// The hooks' answers, with the fallbacks above.
int GetSelectedRenderingAPI();
int GetPhysicalMemoryMB();
int GetDeviceGeneration();
bool IsSystemVersionInRange(const char* from, const char* to);
