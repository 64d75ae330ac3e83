/*
 * Passes each render event on to a list of delegates, one after another in list order, on the
 * calling thread. The event methods differ only in the call they hand to one shared loop, which
 * deals with null entries.
 */
#include "Classes/RenderPluginArrayDelegate.h"

#include "Classes/ShellAssert.h"

// Takes any callable that accepts a delegate reference. The template is defined in this source
// file, so it can be instantiated only here. A delegate listed twice is called twice.
template <class Call>
void RenderPluginArrayDelegate::CallOnArray(Call call)
{
    for (RenderPluginDelegate* delegate : m_Delegates)
    {
        if (delegate == nullptr)
        {
            ReportShellAssertion("-[RenderPluginArrayDelegate callSelectorOnArray:]",
                                 "Classes/PluginBase/RenderPluginDelegate", 0,
                                 "only render delegates can be added to RenderPluginArrayDelegate");
            // A null entry is reported and skipped, so the delegates after it still get the event.
            continue;
        }
        call(*delegate);
    }
}

void RenderPluginArrayDelegate::MainDisplayInited(ZelvoDisplaySurfaceBase* surface)
{
    // The qualified name runs the base class's own handling on this object before any listed
    // delegate hears of the surface; the other events are only forwarded.
    RenderPluginDelegate::MainDisplayInited(surface);
    CallOnArray([surface](RenderPluginDelegate& d) { d.MainDisplayInited(surface); });
}

void RenderPluginArrayDelegate::OnBeforeMainDisplaySurfaceRecreate(RenderingSurfaceParams* params)
{
    // All delegates get the same pointer, so a change one makes to the parameters is seen by those
    // after it.
    CallOnArray([params](RenderPluginDelegate& d) { d.OnBeforeMainDisplaySurfaceRecreate(params); });
}

void RenderPluginArrayDelegate::OnAfterMainDisplaySurfaceRecreate()
{
    CallOnArray([](RenderPluginDelegate& d) { d.OnAfterMainDisplaySurfaceRecreate(); });
}

void RenderPluginArrayDelegate::OnOrientationChange(int orientation)
{
    CallOnArray([orientation](RenderPluginDelegate& d) { d.OnOrientationChange(orientation); });
}

void RenderPluginArrayDelegate::OnFrameResolved()
{
    CallOnArray([](RenderPluginDelegate& d) { d.OnFrameResolved(); });
}

void RenderPluginArrayDelegate::OnDidBecomeActive()
{
    CallOnArray([](RenderPluginDelegate& d) { d.OnDidBecomeActive(); });
}

void RenderPluginArrayDelegate::OnWillResignActive()
{
    CallOnArray([](RenderPluginDelegate& d) { d.OnWillResignActive(); });
}

void RenderPluginArrayDelegate::OnDidReceiveMemoryWarning()
{
    CallOnArray([](RenderPluginDelegate& d) { d.OnDidReceiveMemoryWarning(); });
}

void RenderPluginArrayDelegate::OnWillTerminate()
{
    CallOnArray([](RenderPluginDelegate& d) { d.OnWillTerminate(); });
}
