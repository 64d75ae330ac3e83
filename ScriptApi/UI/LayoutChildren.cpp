/*
 * Answers questions about a parent's children by going from the managed wrapper to the engine
 * object behind it. Count, At and IsActive each pass their argument through NativeOf, so a missing
 * transform raises there and the code after it has a real one to work with.
 */
#include "ScriptApi/UI/LayoutChildren.h"

#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"

namespace ZelvoEngine::UI::LayoutChildren
{
namespace
{
// Read again on every question: a pass may destroy what it walks.
::Transform& NativeOf(const managed::Ref<RectTransform>& parent)
{
    ::Object* object = ScriptingWrapperToObject(parent.Get(), kTransformClassID);
    // A rect transform's own class first: the derivation table is the slower test.
    if (object == nullptr ||
        (object->GetClassID() != kRectTransformClassID && object->GetClassID() != kTransformClassID &&
         !object->IsDerivedFrom(kTransformClassID)))
        RaiseNullReferenceException();
    return static_cast<::Transform&>(*object);
}
}  // namespace

int32_t Count(const managed::Ref<RectTransform>& parent) { return NativeOf(parent).GetChildCount(); }

managed::Ref<RectTransform> At(const managed::Ref<RectTransform>& parent, int32_t index)
{
    ::Transform& transform = NativeOf(parent);
    // With 3 children, indexes 0 to 2 pass; with none, every index raises.
    if (index < 0 || index >= transform.GetChildCount())
        RaiseZelvoException("Transform child out of bounds");
    return managed::As<RectTransform>(managed::Ref<managed::Object>(ObjectToScriptingWrapper(transform.GetChild(index))));
}

bool IsActive(const managed::Ref<RectTransform>& child)
{
    ::GameObject* gameObject = NativeOf(child).GetGameObjectPtr();
    // NativeOf vouches for the transform alone, so a missing game object needs its own test.
    if (gameObject == nullptr)
        RaiseNullReferenceException();
    return gameObject->IsActiveInHierarchy();
}
}  // namespace ZelvoEngine::UI::LayoutChildren
