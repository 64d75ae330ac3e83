/*
 * Registers the two masking interfaces with the managed runtime, each with the one method that
 * managed code may call.
 */
#include "ScriptApi/UI/MaskInterfaces.h"

#include "ScriptApi/Core/Object.h"

MANAGED_REGISTER(ZelvoEngine::UI::IMask, ZelvoEngine::kEngineImage, "ZelvoEngine.UI", "IMask")
{
    MANAGED_METHOD(MaskEnabled);
}

MANAGED_REGISTER(ZelvoEngine::UI::IMaskable, ZelvoEngine::kEngineImage, "ZelvoEngine.UI", "IMaskable")
{
    MANAGED_METHOD(ParentMaskStateChanged);
}
