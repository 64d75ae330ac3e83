#pragma once
// What a native rendering plug-in hears from the shell: the main display's
// surface once graphics started, the surface rebuild (whose request it may
// change before it happens), each resolved frame before it is scaled,
// orientation changes, and the application's life-cycle calls. Every call is
// optional: the base does nothing, except that MainDisplayInited keeps the
// surface and registers the plug-in's own life-cycle handlers (those that
// GetLifeCycleHandlers gives) for the application's notifications; an
// override passes it on to the base.

#include "Classes/LifeCycleListeners.h"

struct RenderingSurfaceParams;
struct ZelvoDisplaySurfaceBase;

class RenderPluginDelegate
{
public:
    RenderPluginDelegate() = default;
    virtual ~RenderPluginDelegate();
    RenderPluginDelegate(const RenderPluginDelegate&) = delete;
    RenderPluginDelegate& operator=(const RenderPluginDelegate&) = delete;

    virtual void MainDisplayInited(ZelvoDisplaySurfaceBase* surface);
    virtual void OnBeforeMainDisplaySurfaceRecreate(RenderingSurfaceParams* params) {}
    virtual void OnAfterMainDisplaySurfaceRecreate() {}
    virtual void OnOrientationChange(int orientation) {}
    virtual void OnFrameResolved() {}
    virtual void OnDidBecomeActive() {}
    virtual void OnWillResignActive() {}
    virtual void OnDidReceiveMemoryWarning() {}
    virtual void OnWillTerminate() {}

    // The life-cycle notifications the plug-in answers; none by default.
    virtual LifeCycleListener GetLifeCycleHandlers() { return LifeCycleListener(); }

    // The main display's surface record (not owned); null until MainDisplayInited.
    ZelvoDisplaySurfaceBase* GetMainDisplaySurface() const { return m_MainDisplaySurface; }

private:
    ZelvoDisplaySurfaceBase* m_MainDisplaySurface = nullptr;
    bool m_Listening = false;
};

// The application controller's delegate, or null. Not owned.
RenderPluginDelegate* GetRenderDelegate();
void SetRenderDelegate(RenderPluginDelegate* delegate);
