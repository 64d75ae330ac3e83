#pragma once
// The process's one EGL display, made on first use and kept for the life of
// the process (terminating it would unload the driver under running code):
// the X11 display of $DISPLAY when the application has a window system,
// otherwise Mesa's surfaceless platform, otherwise the default display with a
// one-pixel pbuffer that contexts are current with when no window is theirs.

#include <string>

namespace gles
{
struct EGLConnection
{
    void* display = nullptr;
    void* config = nullptr;
    // A surface that stands in where a context must have one (null: none needed).
    void* fallbackSurface = nullptr;
    bool windowSystem = false;
    bool es3Config = false;
    std::string error;

    bool IsValid() const { return display != nullptr && config != nullptr; }
};

// Null display with the reason in error when EGL offers nothing.
EGLConnection& GetEGLConnection();
// "<what> failed (EGL error 0x....)" with the thread's last EGL error.
std::string DescribeEGLError(const char* what);
}  // namespace gles
