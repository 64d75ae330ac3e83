// Component: its game object, sibling components, tags and messages.
#include <vector>

#include "Platform/Managed/Managed.h"
#include "Runtime/Mono/InternalCalls.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/TagFromString.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/ScriptingCalls/ComponentSearch.h"
#include "Runtime/ScriptingCalls/GameObjectCalls.h"
#include "Runtime/ScriptingCalls/MessageDelivery.h"
#include "Runtime/ScriptingCalls/ScriptingCalls.h"
#include "Runtime/ScriptingCalls/ScriptingCallsCommon.h"

namespace componentcalls_detail
{
managed::Ref<managed::Object> Component_GetGameObject(managed::Object* self)
{
    return WrapObject(ResolveComponent(self).GetGameObjectPtr());
}

managed::Ref<managed::Object> Component_GetTransform(managed::Object* self)
{
    return WrapObject(ResolveComponentGameObject(self).QueryTransform());
}

template <int ClassID>
managed::Ref<managed::Object> Component_GetDerived(managed::Object* self)
{
    return FindFirstComponentDerivedFrom(ResolveComponentGameObject(self), ClassID);
}

template <int ClassID>
managed::Ref<managed::Object> Component_GetExact(managed::Object* self)
{
    return FindFirstComponentOfExactClass(ResolveComponentGameObject(self), ClassID);
}

managed::Ref<managed::Object> Component_GetComponent(managed::Object* self, managed::Object* type)
{
    GameObject& gameObject = ResolveComponentGameObject(self);
    return FindFirstComponent(gameObject, GetComponentSearchType(type));
}

managed::Ref<managed::ArrayBase> Component_GetComponentsWithCorrectReturnType(managed::Object* self,
                                                                              managed::Object* searchType)
{
    GameObject& gameObject = ResolveComponentGameObject(self);
    ComponentSearchType type = GetComponentSearchType(searchType);
    std::vector<managed::Ref<managed::Object>> matches;
    CollectComponents(gameObject, type, {false, true, false}, matches);
    return ComponentsToArray(matches, type.klass);
}

void Component_GetComponentsForList(managed::Object* self, managed::Object* searchType, managed::Object* elementType,
                                    bool recursive, bool includeInactive, managed::Object* list)
{
    GameObject& gameObject = ResolveComponentGameObject(self);
    if (list == nullptr)
        RaiseArgumentException("The results list cannot be null");
    CollectComponentsIntoList(gameObject, GetComponentSearchType(searchType), {recursive, includeInactive, false}, list,
                              ScriptingClassFromSystemType(elementType));
}

managed::Ref<managed::String> Component_GetTag(managed::Object* self)
{
    return GameObjectTagName(ResolveComponentGameObject(self));
}

bool Component_CompareTag(managed::Object* self, managed::String* name)
{
    Component& component = ResolveComponent(self);
    int tag = TagFromString(name);
    GameObject* gameObject = component.GetGameObjectPtr();
    if (gameObject == nullptr)
        RaiseZelvoException("The component is not attached to any game object!");
    return tag == gameObject->GetTag();
}

void Component_SendMessageUpwards(managed::Object* self, managed::String* method, managed::Object* value, int32_t)
{
    GameObject& gameObject = ResolveComponentGameObject(self);
    SendScriptMessageUpwards(gameObject, ScriptingStringToCpp(method).c_str(), value);
}

void Component_SendMessage(managed::Object* self, managed::String* method, managed::Object* value, int32_t)
{
    GameObject& gameObject = ResolveComponentGameObject(self);
    SendScriptMessage(gameObject, ScriptingStringToCpp(method).c_str(), value);
}
}  // namespace componentcalls_detail

using namespace componentcalls_detail;

void RegisterComponentCalls()
{
    RegisterInternalCall("ZelvoEngine.Component::InternalGetTransform", &Component_GetTransform);
    RegisterInternalCall("ZelvoEngine.Component::get_rigidbody", &Component_GetDerived<kRigidbodyClassID>);
    RegisterInternalCall("ZelvoEngine.Component::get_camera", &Component_GetExact<kCameraClassID>);
    RegisterInternalCall("ZelvoEngine.Component::get_animation", &Component_GetExact<kAnimationClassID>);
    RegisterInternalCall("ZelvoEngine.Component::get_renderer", &Component_GetDerived<kRendererClassID>);
    RegisterInternalCall("ZelvoEngine.Component::get_audio", &Component_GetDerived<kAudioSourceClassID>);
    RegisterInternalCall("ZelvoEngine.Component::get_guiText", &Component_GetDerived<kGUITextClassID>);
    RegisterInternalCall("ZelvoEngine.Component::get_guiTexture", &Component_GetDerived<kGUITextureClassID>);
    RegisterInternalCall("ZelvoEngine.Component::get_collider", &Component_GetDerived<kColliderClassID>);
    RegisterInternalCall("ZelvoEngine.Component::get_particleSystem", &Component_GetDerived<kParticleSystemClassID>);
    RegisterInternalCall("ZelvoEngine.Component::InternalGetGameObject", &Component_GetGameObject);
    RegisterInternalCall("ZelvoEngine.Component::GetComponent", &Component_GetComponent);
    RegisterInternalCall("ZelvoEngine.Component::GetComponentsWithCorrectReturnType",
                         &Component_GetComponentsWithCorrectReturnType);
    RegisterInternalCall("ZelvoEngine.Component::GetComponentsForListInternal", &Component_GetComponentsForList);
    RegisterInternalCall("ZelvoEngine.Component::get_tag", &Component_GetTag);
    RegisterInternalCall("ZelvoEngine.Component::CompareTag", &Component_CompareTag);
    RegisterInternalCall("ZelvoEngine.Component::SendMessageUpwards", &Component_SendMessageUpwards);
    RegisterInternalCall("ZelvoEngine.Component::SendMessage", &Component_SendMessage);
}
