/*
 * Registers the lifecycle and notification messages as virtual script methods and implements the
 * two state queries. IsDestroyed is registered without Virtual(), matching its non-virtual
 * declaration.
 */
#include "ScriptApi/UI/UIBehaviour.h"

#include "ScriptApi/Core/GameObject.h"

MANAGED_REGISTER(ZelvoEngine::UI::UIBehaviour, ZelvoEngine::kEngineImage, "ZelvoEngine.UI", "UIBehaviour")
{
    MANAGED_METHOD(Awake).Virtual();
    MANAGED_METHOD(OnEnable).Virtual();
    MANAGED_METHOD(Start).Virtual();
    MANAGED_METHOD(OnDisable).Virtual();
    MANAGED_METHOD(OnDestroy).Virtual();
    MANAGED_METHOD(IsActive).Virtual();
    MANAGED_METHOD(OnRectTransformDimensionsChange).Virtual();
    MANAGED_METHOD(OnBeforeTransformParentChanged).Virtual();
    MANAGED_METHOD(OnTransformParentChanged).Virtual();
    MANAGED_METHOD(OnDidApplyAnimationProperties).Virtual();
    MANAGED_METHOD(OnCanvasGroupChanged).Virtual();
    MANAGED_METHOD(OnCanvasHierarchyChanged).Virtual();
    MANAGED_METHOD(IsDestroyed);
}

namespace ZelvoEngine::UI {

bool UIBehaviour::IsActive()
{
    // The tests short-circuit from left to right, so a disabled component answers false before its
    // game object is fetched at all.
    return get_enabled() && get_isActiveAndEnabled() && get_gameObject()->get_activeInHierarchy();
}

bool UIBehaviour::IsDestroyed()
{
    return !IsAliveForScript();
}

}  // namespace ZelvoEngine::UI
