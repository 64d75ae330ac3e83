/*
 * Settles the process's EGL display and configuration once and gives the same struct to each later
 * caller. GetEGLConnection takes one route for a window system; otherwise it tries the surfaceless
 * route and falls back to the pbuffer route when that fails. Each route opens a display, stores it
 * in the struct and lets ChooseConfig add the configuration. A display without a configuration
 * counts as invalid, and error then says which step failed.
 */
#include "Platform/GLES/EGLConnection.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>

#include "Platform/UIKit/Application.h"

namespace gles
{
namespace
{
// Both strings are padded with spaces so that only whole names match: "EGL_KHR_image" is not found
// in a list that holds just "EGL_KHR_image_base". A null list, which eglQueryString returns on
// failure, counts as having no extensions.
bool HasExtension(const char* list, const char* name)
{
    if (list == nullptr)
        return false;
    const std::string all = std::string(" ") + list + " ";
    return all.find(std::string(" ") + name + " ") != std::string::npos;
}


bool ChooseConfig(EGLConnection& connection, EGLint surfaceType)
{
    // The colour sizes are minimums, and a configuration must support every bit of surfaceType.
    const EGLint attributes[] = {EGL_SURFACE_TYPE, surfaceType, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
                                 EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // eglChooseConfig also succeeds when nothing matches, with a count of 0, so both results are
    // tested.
    if (!eglChooseConfig(connection.display, attributes, &config, 1, &count) || count < 1)
    {
        connection.error = DescribeEGLError("choosing an OpenGL ES configuration");
        return false;
    }
    connection.config = config;
    EGLint renderable = 0;
    // ES 3 is asked about afterwards instead of being required above, so a driver with ES 2 alone
    // still gets a configuration.
    eglGetConfigAttrib(connection.display, config, EGL_RENDERABLE_TYPE, &renderable);
    connection.es3Config = (renderable & EGL_OPENGL_ES3_BIT_KHR) != 0;
    return true;
}

EGLDisplay PlatformDisplay(EGLenum platform)
{
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay == nullptr)
        return EGL_NO_DISPLAY;
    EGLDisplay display = getPlatformDisplay(platform, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr))
        return EGL_NO_DISPLAY;
    return display;
}

void ConnectToWindowSystem(EGLConnection& connection)
{
    EGLDisplay display = PlatformDisplay(EGL_PLATFORM_X11_KHR);
    if (display == EGL_NO_DISPLAY)
    {
        connection.error = DescribeEGLError("the X11 display");
        return;
    }
    connection.display = display;
    connection.windowSystem = true;
    // One configuration serves both the window surfaces and the fallback pbuffer, hence both bits.
    if (!ChooseConfig(connection, EGL_WINDOW_BIT | EGL_PBUFFER_BIT))
        return;
    // With this extension a context can be current without a surface, so no fallback is made.
    if (HasExtension(eglQueryString(display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context"))
        return;
    const EGLint size[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
    connection.fallbackSurface = eglCreatePbufferSurface(display, connection.config, size);
}

bool ConnectSurfaceless(EGLConnection& connection)
{
    // The platform extensions belong to the client library and are queried without a display,
    // before one is opened.
    if (!HasExtension(eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS), "EGL_MESA_platform_surfaceless"))
        return false;
    EGLDisplay display = PlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA);
    if (display == EGL_NO_DISPLAY || !HasExtension(eglQueryString(display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context"))
        return false;
    connection.display = display;
    return ChooseConfig(connection, EGL_PBUFFER_BIT);
}

void ConnectWithPbuffer(EGLConnection& connection)
{
    EGLDisplay display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr))
    {
        connection.error = DescribeEGLError("the default display");
        return;
    }
    connection.display = display;
    if (!ChooseConfig(connection, EGL_PBUFFER_BIT))
        return;
    const EGLint size[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
    connection.fallbackSurface = eglCreatePbufferSurface(display, connection.config, size);
    if (connection.fallbackSurface == EGL_NO_SURFACE)
    {
        connection.error = DescribeEGLError("a pbuffer surface");
        // Clearing the configuration makes IsValid false, although the display stays set.
        connection.config = nullptr;
    }
}
}  // namespace

std::string DescribeEGLError(const char* what)
{
    char code[16];
    // eglGetError also resets the thread's error, so this must run straight after the failing call
    // and only once for it.
    std::snprintf(code, sizeof(code), "0x%04x", eglGetError());
    return std::string(what) + " failed (EGL error " + code + ")";
}

EGLConnection& GetEGLConnection()
{
    static EGLConnection connection;
    static bool connected = false;
    if (connected)
        return connection;
    // Set before the attempt, so that a failure is kept too and not tried again.
    connected = true;
    eglBindAPI(EGL_OPENGL_ES_API);
    uikit::Application* application = uikit::Application::Shared();
    if (application != nullptr && application->GetBackend().HasWindowSystem())
        ConnectToWindowSystem(connection);
    else if (!ConnectSurfaceless(connection))
    {
        // The surfaceless attempt may have left its display and error behind; the pbuffer route
        // starts from an empty struct.
        connection = EGLConnection();
        ConnectWithPbuffer(connection);
    }
    if (connection.IsValid())
        connection.error.clear();
    return connection;
}
}  // namespace gles
