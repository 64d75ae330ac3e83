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
    RegisterAnimationCurveCalls();
    RegisterEventCalls();
    RegisterGizmoCalls();
}
