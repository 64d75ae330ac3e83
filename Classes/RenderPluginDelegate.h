#pragma once
// What a native rendering plug-in hears from the shell: the main display's
// surface once graphics started, the surface rebuild (whose request it may
// change before it happens), each resolved frame before it is scaled, and
// orientation changes. Every call is optional: the base does nothing.

struct RenderingSurfaceParams;
struct ZelvoDisplaySurfaceBase;

class RenderPluginDelegate
{
public:
    virtual ~RenderPluginDelegate() = default;
    virtual void MainDisplayInited(ZelvoDisplaySurfaceBase* surface) {}
    virtual void OnBeforeMainDisplaySurfaceRecreate(RenderingSurfaceParams* params) {}
    virtual void OnAfterMainDisplaySurfaceRecreate() {}
    virtual void OnFrameResolved() {}
    virtual void OnOrientationChange(int orientation) {}
};

// The application controller's delegate, or null. Not owned.
RenderPluginDelegate* GetRenderDelegate();
void SetRenderDelegate(RenderPluginDelegate* delegate);
