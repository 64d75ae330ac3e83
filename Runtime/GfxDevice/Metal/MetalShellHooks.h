#pragma once
// What the Metal device asks of the application shell: the Metal device and
// command queue it made at start-up, the main display's rendering set-up, its
// system-version flag, and its frame start. The shell installs these; tests
// install their own. A hook left null answers as said beside it.

#include "Platform/Metal/Device.h"

struct MetalShellHooks
{
    // The device the shell made when Metal was chosen (null: nil).
    mtl::Device (*getMetalDevice)() = nullptr;
    // The main display's command queue (null: nil).
    mtl::CommandQueue (*getMainCommandQueue)() = nullptr;
    // Readies the main display and gives its size in pixels (null: 0 x 0).
    void (*initMainDisplayRendering)(int& width, int& height) = nullptr;
    // The running system is 8.1 or later (null: true).
    bool (*systemVersionAtLeast81)() = nullptr;
    // The display manager's frame start: the shell takes the frame's drawable (null: nothing).
    void (*startFrameRendering)() = nullptr;
};

void SetMetalShellHooks(const MetalShellHooks& hooks);
const MetalShellHooks& GetMetalShellHooks();

mtl::Device GetMetalDevice();
mtl::CommandQueue GetMainCommandQueueMTL();
bool IsSystemVersionAtLeast81();
