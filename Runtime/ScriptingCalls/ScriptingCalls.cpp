/*
 * Binds the script API's internal calls by running the registration function of each group in
 * turn. A new group needs its declaration in the header and a line here; without that line this
 * function leaves the group's calls unbound.
 */
#include "Runtime/ScriptingCalls/ScriptingCalls.h"

void RegisterScriptingCalls()
{
    RegisterMathCalls();
    RegisterRandomCalls();
    RegisterTimeCalls();
    RegisterInputCalls();
    RegisterObjectCalls();
    RegisterComponentCalls();
    RegisterGameObjectCalls();
    RegisterTransformCalls();
    RegisterApplicationCalls();
    RegisterDisplayCalls();
    RegisterScreenCalls();
    RegisterLayerMaskCalls();
    RegisterTouchScreenKeyboardCalls();
    RegisterSystemInfoCalls();
    RegisterResourcesCalls();
    RegisterAssetBundleCalls();
    RegisterWWWCalls();
    RegisterPingCalls();
    RegisterNetworkCalls();
    RegisterEventCalls();
    RegisterGizmoCalls();
    RegisterGraphicsCalls();
    RegisterMaterialCalls();
    RegisterTextureCalls();
    RegisterSpriteCalls();
    RegisterGradientCalls();
    RegisterGameCenterCalls();
    RegisterShellPluginCalls();
}
