#pragma once
// The flat boundary between the shell and the engine, both ways: the start-up
// in two phases, the first level, one frame, focus, pause and clean-up that
// the shell calls; the chosen interface, surface sizes, settings and frame
// callbacks that the engine and the shell's rendering parts call. Main thread.

#include <string>

#include "Runtime/Player/FrameTimings.h"

namespace gles
{
class Context;
}
struct RenderSurfaceBase;

// The frame statistics handed to each present; the shell passes them on unread.
struct ZelvoFrameStats
{
    FrameTimings timings;
    int drawCalls = 0;
    int triangles = 0;
    int vertices = 0;
};

// ---- start and stop ----

// Once per process: the engine runtime (released at exit) and the command line. Always true.
bool ParseEngineCommandLine(int argc, const char* const* argv);
// Phase 1: data and settings, no graphics device. A failure prints its line and ends the process with 1.
void InitEngineWithoutGraphics(const std::string& bundlePath);
// Phase 2: graphics device, gfx-inited callback, the engine's graphics start, input.
void StartEngineGraphics();
void LoadFirstLevel();
// The quit sequence with its clean-up, the graphics device, then the runtime (once).
void CleanupEngineAndRuntime();
// The quit sequence and the graphics device, the runtime left running for a later start-up in the
// same process (in-process player tests).
void CleanupEngineKeepingRuntime();
// Ends the process on a failed start step; tests replace it (null restores exit).
void SetShellExitFunction(void (*exitFunction)(int code));

// ---- frames and state ----

// One player loop unless paused. True when scripts asked to quit: the engine
// has then been shut down and cleaned up, and the caller ends with code 0.
bool RunEngineFrame();
void RunEngineFrameForced();
void UpdateInputForFrame();
void SetEngineFocus(bool focused);
// Pause state 2 or 0, then the user defaults are written.
void SetEnginePaused(bool paused);
bool IsEnginePaused();

// ---- rendering support ----

int ZelvoSelectedRenderingAPI();
// "targetIOSGraphics" is -1 or at least the interface.
bool IsRenderingAPIAllowed(int api);
// Interfaces above this one are refused for the rest of the run (0: no cap).
void SetRenderingAPICap(int highestAPI);
void PrepareMainDisplayForGraphics(int* width, int* height);
void RequestMainRenderingResolution(int width, int height);
void GetRequestedRenderingSize(int* width, int* height);
void GetMainViewSurfaceSize(int* width, int* height);
void SetMainViewSurfaceSize(int width, int height, int orientation);
void SetBackBufferSurfaces(RenderSurfaceBase* color, RenderSurfaceBase* depth);
// The current quality level's anti-aliasing (the default without quality settings), clamped to 0..4.
int GetDisplayMSAASamples(int defaultSamples);
bool Use32BitDisplayBuffer();
bool Use24BitDepthBuffer();
bool UseOSAutorotation();
int GetTargetResolutionSetting();
int GetAccelerometerFrequency();
// The engine's target frame rate: below 1 gives 30, above 60 gives 60.
int GetDisplayLinkTargetFrameRate();
bool QueryGLExtension(const char* name);
void FinishGraphicsWork();
void InvalidateGraphicsState();
// The context made while choosing the interface; null under Metal or before.
gles::Context* GetSelectionContextGLES();
// The graphics device's present: the frame's statistics go to CallbackPresent.
void PresentFrame();
void CallbackGfxInited();
void CallbackPresent(const ZelvoFrameStats* stats);
void CallbackFramerateChange(int rate);

// ---- orientation and fonts ----

int GetRequestedOrientation();
bool IsAutorotationAllowed(int bit);
// Null-terminated lists.
const char* const* GetSystemFontFolders();
const char* const* GetFallbackFontFamilies();
