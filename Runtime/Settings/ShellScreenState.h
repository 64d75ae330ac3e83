#pragma once
// The screen as the application shell owns it. The shell keeps the current
// values up to date and picks the requested ones up when it (re)builds its
// display surface; the screen manager reads the current values and writes the
// requests. Orientations: 1 portrait, 2 portrait upside down, 3 landscape
// left, 4 landscape right, 5 automatic rotation (a request only).

struct ShellScreenState
{
    int currentWidth = 0;
    int currentHeight = 0;
    int currentOrientation = 1;
    int requestedWidth = 0;
    int requestedHeight = 0;
    int requestedOrientation = 1;
};

ShellScreenState& GetShellScreenState();

// What only the platform can do for the screen. The shell installs it at
// start-up; without it the screen manager answers as on a platform without
// these features (no sleep control, unknown density).
class ShellScreenServices
{
public:
    virtual ~ShellScreenServices() = default;
    virtual bool IsScreenSleepAllowed() = 0;
    virtual void SetScreenSleepAllowed(bool allowed) = 0;
    // Pixels per inch of the device's screen.
    virtual float GetScreenDPI() = 0;
    // Asks the interface to re-evaluate its orientation at once (nothing where unsupported).
    virtual void AttemptRotationToDeviceOrientation() = 0;
    // A desktop's window filling the screen or leaving it; no window to change where there is none.
    virtual void SetWindowFullScreen(bool) {}
    virtual bool IsWindowFullScreen() { return false; }
};

// Null uninstalls. Not owned.
void SetShellScreenServices(ShellScreenServices* services);
ShellScreenServices* GetShellScreenServices();
