#pragma once
// A render delegate that passes every call on to several plug-ins, in the
// order of its list. It keeps the main display's surface itself too. Each
// element must be a render delegate; a null one is a programming error,
// reported before anything is sent to the list.

#include <vector>

#include "Classes/RenderPluginDelegate.h"

class RenderPluginArrayDelegate : public RenderPluginDelegate
{
public:
    // Not owned.
    const std::vector<RenderPluginDelegate*>& GetDelegateArray() const { return m_Delegates; }
    void SetDelegateArray(std::vector<RenderPluginDelegate*> delegates) { m_Delegates = std::move(delegates); }

    void MainDisplayInited(ZelvoDisplaySurfaceBase* surface) override;
    void OnBeforeMainDisplaySurfaceRecreate(RenderingSurfaceParams* params) override;
    void OnAfterMainDisplaySurfaceRecreate() override;
    void OnOrientationChange(int orientation) override;
    void OnFrameResolved() override;
    void OnDidBecomeActive() override;
    void OnWillResignActive() override;
    void OnDidReceiveMemoryWarning() override;
    void OnWillTerminate() override;

private:
    template <class Call>
    void CallOnArray(Call call);

    std::vector<RenderPluginDelegate*> m_Delegates;
};
