#pragma once
// One screen's window, view and rendering surface. The connection decides
// when each buffer group of its surface is rebuilt (SurfaceRebuildRules) and
// lets GlesHelper make them; a rendering resolution asked for this display
// takes effect after its next present.

#include <memory>

#include "Classes/Zelvo/DisplaySurface.h"
#include "Platform/UIKit/Geometry.h"

namespace uikit
{
class Screen;
class View;
class Window;
}  // namespace uikit

class DisplayConnection
{
public:
    explicit DisplayConnection(uikit::Screen* screen);
    ~DisplayConnection();
    DisplayConnection(const DisplayConnection&) = delete;
    DisplayConnection& operator=(const DisplayConnection&) = delete;

    uikit::Screen* GetScreen() const { return m_Screen; }
    uikit::Window* GetWindow() const { return m_Window.get(); }
    uikit::View* GetView() const { return m_View; }
    // Pixels.
    uikit::Size GetScreenSize() const { return m_ScreenSize; }
    ZelvoDisplaySurfaceBase* GetSurface() const
    {
        return m_SurfaceMTL ? static_cast<ZelvoDisplaySurfaceBase*>(m_SurfaceMTL.get()) : m_Surface.get();
    }
    ZelvoDisplaySurfaceGLES* GetSurfaceGLES() const;
    // The record under Metal, else null.
    ZelvoDisplaySurfaceMTL* GetSurfaceMTL() const { return m_SurfaceMTL.get(); }
    bool HasScreenBuffers() const;

    // The window and view; the main screen's view is the controller's main view.
    DisplayConnection* CreateView(bool asEngineView, bool showRightAway = true);
    void ShouldShowWindow(bool show);
    // The view's layer size times the screen's scale.
    void UpdateScreenSize();
    // The surface record (once), with a context in the selection context's sharegroup.
    void InitRendering();
    void RecreateSurface(const RenderingSurfaceParams& params);
    void RequestRenderingResolution(uikit::Size size);
    void Present();

private:
    uikit::Screen* m_Screen;
    bool m_NeedRecreateSurface = false;
    uikit::Size m_RequestedRenderingSize{-1.0, -1.0};
    std::unique_ptr<uikit::Window> m_Window;
    uikit::View* m_View = nullptr;
    // The view of a screen other than the main one belongs to the connection.
    std::unique_ptr<uikit::View> m_OwnedView;
    uikit::Size m_ScreenSize;
    std::unique_ptr<ZelvoDisplaySurfaceGLES> m_Surface;
    std::unique_ptr<ZelvoDisplaySurfaceMTL> m_SurfaceMTL;
};
