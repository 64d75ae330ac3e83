#pragma once
// The shell's process-wide flags, on the main thread only: the system-version
// flags computed before the application runs, and the start-up and frame
// state the controller's parts share.

struct ShellState
{
    // The system version is at least 6.0, 7.0, 8.0, 8.1, 8.2, 9.0.
    bool systemVersionAtLeast60 = false;
    bool systemVersionAtLeast70 = false;
    bool systemVersionAtLeast80 = false;
    bool systemVersionAtLeast81 = false;
    bool systemVersionAtLeast82 = false;
    bool systemVersionAtLeast90 = false;
    // Capabilities set without a test: the video texture cache (none on this
    // machine), direct interaction for accessibility, and one nothing reads.
    bool videoTextureCacheAvailable = false;
    bool directInteractionAvailable = false;
    bool thirdCapabilityAvailable = false;

    // Set by showGameUI for the rest of the process.
    bool engineReady = false;
    // Between resigning and becoming active again: no frame runs.
    bool applicationInactive = false;
    bool startScheduled = false;
    // A frame of the shell's own: its present is dropped.
    bool presentSuppressed = false;
    // Surfaces are made only once the graphics device exists.
    bool graphicsInitialized = false;
    // The root controller was last built for auto-rotation.
    bool autorotationActive = false;
    // 0 until chosen, then 2 (OpenGL ES 2), 3 (OpenGL ES 3) or 4 (Metal).
    int renderingAPI = 0;
};

ShellState& GetShellState();
// Back to the values of a fresh process (tests).
void ResetShellState();
// The always-true capabilities, then the six version flags from the device's system version.
void ComputeSystemVersionFlags();
