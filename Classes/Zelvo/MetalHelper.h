#pragma once
// The buffers of a display's Metal surface record: the layer's drawable of
// the frame, the offscreen target and its multisample texture when the engine
// renders at another size or with multisampling, the depth and stencil
// textures, and the engine's wrappers around them; and the frame: its command
// buffer opened before the player loop, the drawable taken when the device
// starts its frame, presented and committed after the frame with a handler
// that tells the device which frame finished.

#include "Classes/Zelvo/DisplaySurface.h"

void CreateScreenBuffersMTL(ZelvoDisplaySurfaceMTL* surface);
void DestroyScreenBuffersMTL(ZelvoDisplaySurfaceMTL* surface);
void CreateOffscreenTargetMTL(ZelvoDisplaySurfaceMTL* surface);
void DestroyOffscreenTargetMTL(ZelvoDisplaySurfaceMTL* surface);
void CreateDepthBufferMTL(ZelvoDisplaySurfaceMTL* surface);
void DestroyDepthBufferMTL(ZelvoDisplaySurfaceMTL* surface);
void WrapBuffersForEngineMTL(ZelvoDisplaySurfaceMTL* surface);
void ReleaseEngineWrappersMTL(ZelvoDisplaySurfaceMTL* surface);

// Before the player loop: the frame's number and back buffer go to the device.
void BindMainBuffersForFrameMTL();
// At the device's frame start, per display: the drawable of the frame.
void BeginDisplayFrameMTL(ZelvoDisplaySurfaceMTL* surface);
// After the frame, per display: the drawable is given up.
void EndDisplayFrameMTL(ZelvoDisplaySurfaceMTL* surface);
// After the frame: the frame's command buffer is committed.
void FinishFrameMTL();
void PreparePresentMTL(ZelvoDisplaySurfaceMTL* surface);
void PresentScreenMTL(ZelvoDisplaySurfaceMTL* surface);
// A still frame (the engine paused): the layer's last drawable is shown again, what is drawn over
// drawables drawn anew; false when the layer has shown none.
bool PresentLastFrameAgainMTL(ZelvoDisplaySurfaceMTL* surface);

// The Metal device the shell made when Metal was chosen (nil otherwise), and
// whether this run offers Metal at all (the player's --metal).
void SetMetalOffered(bool offered);
bool IsMetalOffered();
// Makes the Metal device; false when none can be had.
bool CreateShellMetalDevice();
const mtl::Device& GetShellMetalDevice();
// The device's hooks into the shell.
void InstallMetalShellHooks();
