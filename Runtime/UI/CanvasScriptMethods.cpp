/*
 * Calls two static script methods from native code, one without arguments and one with the rect
 * transform's script wrapper. Both go through GetMethods, which keeps the looked-up methods in one
 * static cache tied to the current script manager, and both return quietly when there is no
 * manager or the method was not found.
 */
#include "Runtime/UI/CanvasScriptMethods.h"

#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingInvoke.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/UI/RectTransform.h"

namespace canvasscriptmethods_detail
{
struct CachedMethods
{
    const MonoManager* manager = nullptr;
    ScriptingMethodRef sendWillRenderCanvases;
    ScriptingMethodRef sendReapplyDrivenProperties;
};

// Null while no script manager is loaded.
const CachedMethods* GetMethods()
{
    static CachedMethods s_Cached;
    if (!HasLoadedMonoManager())
        return nullptr;
    const MonoManager* manager = &GetMonoManager();
    // The cache is keyed by the manager's address. It starts at null, so the first call looks both
    // methods up, and a method that was not found is not searched for again until a different
    // manager appears.
    if (s_Cached.manager != manager)
    {
        s_Cached.manager = manager;
        s_Cached.sendWillRenderCanvases =
            FindMethodByClassNames(kEngineAssemblyName, "ZelvoEngine", "Canvas", "SendWillRenderCanvases", 0);
        s_Cached.sendReapplyDrivenProperties = FindMethodByClassNames(kEngineAssemblyName, "ZelvoEngine",
                                                                      "RectTransform", "SendReapplyDrivenProperties", 0);
    }
    return &s_Cached;
}
}

using namespace canvasscriptmethods_detail;

void InvokeCanvasSendWillRenderCanvases()
{
    const CachedMethods* methods = GetMethods();
    if (methods == nullptr || methods->sendWillRenderCanvases.IsNull())
        return;
    ScriptingInvocation invocation(methods->sendWillRenderCanvases);
    invocation.Invoke();
}

void InvokeRectTransformReapplyDrivenProperties(RectTransform& rect)
{
    const CachedMethods* methods = GetMethods();
    if (methods == nullptr || methods->sendReapplyDrivenProperties.IsNull())
        return;
    ScriptingInvocation invocation(methods->sendReapplyDrivenProperties);
    invocation.AddObject(ObjectToScriptingWrapper(&rect));
    invocation.SetContextInstanceID(rect.GetInstanceID());
    invocation.Invoke();
}
