#include "ScriptApi/Rendering/CanvasGroup.h"

#include "Runtime/Mono/InternalCalls.h"
#include "ScriptApi/Core/Camera.h"

namespace
{
const InternalCall<bool(managed::Object*)> s_CanvasGroupGetInteractable("ZelvoEngine.CanvasGroup::get_interactable()");
const InternalCall<bool(managed::Object*)> s_CanvasGroupGetBlocksRaycasts("ZelvoEngine.CanvasGroup::get_blocksRaycasts()");
const InternalCall<bool(managed::Object*)> s_CanvasGroupGetIgnoreParentGroups("ZelvoEngine.CanvasGroup::get_ignoreParentGroups()");
}  // namespace

MANAGED_REGISTER(ZelvoEngine::CanvasGroup, ZelvoEngine::kEngineImage, "ZelvoEngine", "CanvasGroup")
{
    builder.Sealed();
    builder.template Implements<ZelvoEngine::ICanvasRaycastFilter>();
    MANAGED_METHOD(get_interactable);
    MANAGED_METHOD(get_blocksRaycasts);
    MANAGED_METHOD(get_ignoreParentGroups);
    MANAGED_METHOD(IsRaycastLocationValid);
}

namespace ZelvoEngine
{
bool CanvasGroup::get_interactable() { return s_CanvasGroupGetInteractable(this); }
bool CanvasGroup::get_blocksRaycasts() { return s_CanvasGroupGetBlocksRaycasts(this); }
bool CanvasGroup::get_ignoreParentGroups() { return s_CanvasGroupGetIgnoreParentGroups(this); }
bool CanvasGroup::IsRaycastLocationValid(Vector2, managed::Ref<Camera>) { return get_blocksRaycasts(); }
}  // namespace ZelvoEngine
