/*
 * Holds the process's one render delegate and ties a plug-in's notification registration to its
 * lifetime: the first MainDisplayInited registers it, and the destructor undoes that and clears
 * the global pointer if it still names this object.
 */
#include "Classes/RenderPluginDelegate.h"

namespace
{
RenderPluginDelegate* g_RenderDelegate = nullptr;
}

RenderPluginDelegate::~RenderPluginDelegate()
{
    if (m_Listening)
        uikit::NotificationCenter::Default().RemoveObserver(this);
    if (g_RenderDelegate == this)
        g_RenderDelegate = nullptr;
}

void RenderPluginDelegate::MainDisplayInited(ZelvoDisplaySurfaceBase* surface)
{
    m_MainDisplaySurface = surface;
    // A repeated call replaces the surface but must not register the same handlers a second time.
    if (m_Listening)
        return;
    m_Listening = true;
    RegisterLifeCycleListener(this, GetLifeCycleHandlers());
}

RenderPluginDelegate* GetRenderDelegate() { return g_RenderDelegate; }

void SetRenderDelegate(RenderPluginDelegate* delegate) { g_RenderDelegate = delegate; }
