#pragma once
// The connections of every screen, the main one among them, and the frame
// steps fanned out to them: prepare (before the player loop), start (from a
// device's frame start), teardown (after the loop) and present. It also tells
// the engine the list of screens and answers the engine's display queries.

#include <functional>
#include <memory>
#include <vector>

#include "Classes/Zelvo/DisplayConnection.h"

namespace gles
{
class Context;
}

class DisplayManager
{
public:
    // Reports a second call and keeps the existing manager.
    static void Initialize();
    // Made on first use.
    static DisplayManager& Instance();
    static bool Exists();
    // Releases every connection (at the end of the program and in tests).
    static void Destroy();

    DisplayManager();
    DisplayManager(const DisplayManager&) = delete;
    DisplayManager& operator=(const DisplayManager&) = delete;

    DisplayConnection* GetMainDisplay() const { return m_MainDisplay; }
    int GetDisplayCount() const { return static_cast<int>(m_Connections.size()); }
    DisplayConnection* GetDisplay(uikit::Screen* screen) const;
    bool IsDisplayAvailable(uikit::Screen* screen) const { return GetDisplay(screen) != nullptr; }
    // Every connection that has a surface.
    void EnumerateDisplays(const std::function<void(DisplayConnection&)>& visit);

    void PrepareFrameRendering();
    void StartFrameRendering();
    void TeardownRendering();
    void Present();

    // Replaces an existing entry for the screen.
    void RegisterScreen(uikit::Screen* screen);
    void ScreenDidConnect(uikit::Screen* screen);
    void ScreenDidDisconnect(uikit::Screen* screen);
    void UpdateDisplayListInZelvo();
    // The engine's wrappers of every display go with the graphics device that owns them.
    void ReleaseEngineWrappers();

private:
    struct Entry
    {
        uikit::Screen* screen;
        std::unique_ptr<DisplayConnection> connection;
    };
    std::vector<Entry> m_Connections;
    DisplayConnection* m_MainDisplay = nullptr;
};

// For the engine; a screen without a connection answers zeros and no buffers.
int GetDisplayCount();
bool IsDisplayAvailable(uikit::Screen* screen);
void GetDisplayRenderingSize(uikit::Screen* screen, int* width, int* height);
void GetDisplayRenderBuffers(uikit::Screen* screen, RenderSurfaceBase** color, RenderSurfaceBase** depth);
void SetDisplayRenderingResolution(uikit::Screen* screen, int width, int height);
void EnsureDisplayReady(DisplayConnection* connection);
// The main display's surface context, or null.
gles::Context* GetMainContextGLES();
void StartFrameRendering();
int ActivateDisplay();
// The script-level display list: ZelvoEngine.Display.RecreateDisplayList with the screens that have a connection.
void UpdateDisplayListInEngine();
