#pragma once
// How the OpenGL ES device is bound to the shell's contexts: at device start
// the main display's surface is prepared and its context made current; the
// device is never lost; acquiring and releasing the context make the surface
// context current or none on the calling thread.

bool InitializeGLESContext();
bool IsGLESDeviceStateValid();
bool HandleGLESDeviceInvalidState(bool& needsReset);
void AcquireGLESContext();
void ReleaseGLESContext();
void DestroyGLESContext();
// Forgets the cached contexts (a new main display after a restart, tests).
void ResetGLESContextHooks();

// With a render thread: returns once it has replayed everything recorded so far (so that what
// the shell decides for a frame, such as a suppressed present, holds when the frame is replayed).
void WaitForRenderThread();

// Installs these, the interface choice, the device facts and the present into the graphics device's hooks.
void InstallGfxDeviceShellHooks();
