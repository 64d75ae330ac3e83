// GameObject: components, tags, layers, activation, messages, creation and the path search.
#include <cstdint>
#include <string>
#include <vector>

#include "Platform/Managed/Managed.h"
#include "Runtime/Mono/InternalCalls.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Mono/TagFromString.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectQueries.h"
#include "Runtime/Objects/LayerAndTagNames.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/ScriptingCalls/ComponentSearch.h"
#include "Runtime/ScriptingCalls/GameObjectCalls.h"
#include "Runtime/ScriptingCalls/MessageDelivery.h"
#include "Runtime/ScriptingCalls/ScriptingCalls.h"
#include "Runtime/ScriptingCalls/ScriptingCallsCommon.h"
#include "Runtime/ScriptingCalls/ScriptingGameObjectCreation.h"

namespace gameobjectcalls_detail
{
// Script-side GameObject methods are carried out on native game objects. A typical call turns the
// script object into a GameObject reference with ResolveGameObject, converts the remaining
// arguments, runs the native operation and wraps a native result for the script. Component queries
// go through the shared component search, by script type, by native class ID or by name, while tag
// calls turn names into tag numbers before comparing, storing or searching. Static searches such
// as Find take no object, and creation binds a new native object to the script object passed in.
// RegisterGameObjectCalls connects it all to the script method names.
managed::Class* ClassOfClassID(int classID)
{
    return GetMonoManager().GetScriptingClassForClassID(classID);
}

// The script class that GetComponentByName looks for, or null.
managed::Class* ScriptClassNamed(GameObject& gameObject, const std::string& name)
{
    // The manager's answer is final: when it knows a script of this name, that script's class is
    // returned even if it is null, and the attached components are not looked at.
    if (MonoScript* script = GetMonoManager().FindScriptByClassName(name.c_str()))
        return script->GetScriptClass();
    // Stops an empty name from matching a behaviour whose script class name is empty as well.
    if (name.empty())
        return nullptr;
    // Falls back to the behaviours attached to this object, in component order. One that has the
    // right name but no scripting class is passed over, so a later one with the same name can
    // still supply the class.
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        if (MonoBehaviour* behaviour = ToMonoBehaviour(gameObject.GetComponentPtrAtIndex(i)))
            if (behaviour->GetScriptClassName() == name && behaviour->GetScriptingClass() != nullptr)
                return behaviour->GetScriptingClass();
    return nullptr;
}

managed::Ref<managed::Object> GameObject_GetComponent(managed::Object* self, managed::Object* type)
{
    GameObject& gameObject = ResolveGameObject(self);
    return FindFirstComponent(gameObject, GetComponentSearchType(type));
}

// Native classes take precedence over scripts: a name that is both a native component class and a
// script class finds the native component.
managed::Ref<managed::Object> GameObject_GetComponentByName(managed::Object* self, managed::String* name)
{
    GameObject& gameObject = ResolveGameObject(self);
    std::string className = ScriptingStringToCpp(name);
    int classID = Object::StringToClassID(className.c_str());
    // A known class ID is not enough, since a native class that is not a component also has one.
    // Such a name goes on to the script lookup below instead of ending the search.
    if (classID != kNoClassID && IsDerivedFromClassID(classID, kComponentClassID))
        return FindFirstComponentDerivedFrom(gameObject, classID);

    managed::Class* scriptClass = ScriptClassNamed(gameObject, className);
    // No class by that name means an empty reference for the script, not an exception.
    if (scriptClass == nullptr)
        return {};
    // Only the class is filled in; the other fields keep their defaults. From here the search is
    // the same one GetComponent makes with a script type.
    ComponentSearchType type;
    type.klass = scriptClass;
    return FindFirstComponent(gameObject, type);
}

bool GameObject_GetIsStatic(managed::Object* self)
{
    return ResolveGameObject(self).IsStatic();
}

void GameObject_SetIsStatic(managed::Object* self, bool isStatic)
{
    ResolveGameObject(self).SetStatic(isStatic);
}

// Two types play different roles: searchType decides which components match, elementType tells the
// collector what the list holds. The matches go into the caller's list, so nothing is returned.
void GameObject_GetComponentsForList(managed::Object* self, managed::Object* searchType, managed::Object* elementType,
                                     bool recursive, bool includeInactive, bool reverse, managed::Object* list)
{
    GameObject& gameObject = ResolveGameObject(self);
    // The list is not tested again below, so the code relies on the raise not returning.
    if (list == nullptr)
        RaiseArgumentException("The results list cannot be null");
    CollectComponentsIntoList(gameObject, GetComponentSearchType(searchType), {recursive, includeInactive, reverse}, list,
                              ScriptingClassFromSystemType(elementType));
}

// Gathers the matches in a native vector first, because the array has to be created with its final
// length.
managed::Ref<managed::ArrayBase> GameObject_GetComponentsInternal(managed::Object* self, managed::Object* searchType,
                                                                  bool useSearchTypeAsArrayType, bool recursive,
                                                                  bool includeInactive, bool reverse)
{
    GameObject& gameObject = ResolveGameObject(self);
    ComponentSearchType type = GetComponentSearchType(searchType);
    std::vector<managed::Ref<managed::Object>> matches;
    CollectComponents(gameObject, type, {recursive, includeInactive, reverse}, matches);
    // The flag changes only the element type of the array, not the matches. With it a search for a
    // script type gives an array of that type; without it the same components come back in an
    // array of the base component class.
    return ComponentsToArray(matches, useSearchTypeAsArrayType ? type.klass : ClassOfClassID(kComponentClassID));
}

managed::Ref<managed::Object> GameObject_GetTransform(managed::Object* self)
{
    return WrapObject(ResolveGameObject(self).QueryTransform());
}

// Also accepts classes derived from ClassID, so get_collider finds whichever kind of collider is
// attached. The ID is a template argument because the registered function receives only the
// script's arguments and could not be told which class to look for.
template <int ClassID>
managed::Ref<managed::Object> GameObject_GetDerived(managed::Object* self)
{
    return FindFirstComponentDerivedFrom(ResolveGameObject(self), ClassID);
}

// Accepts ClassID itself and no class derived from it; the camera and animation properties use
// this form.
template <int ClassID>
managed::Ref<managed::Object> GameObject_GetExact(managed::Object* self)
{
    return FindFirstComponentOfExactClass(ResolveGameObject(self), ClassID);
}

int32_t GameObject_GetLayer(managed::Object* self)
{
    return static_cast<int32_t>(ResolveGameObject(self).GetLayer());
}

void GameObject_SetLayer(managed::Object* self, int32_t layer)
{
    ResolveGameObject(self).SetLayer(layer);
}

void GameObject_SetActive(managed::Object* self, bool active)
{
    ResolveGameObject(self).SetActive(active);
}

// Asks for the object's own active state, apart from its parents. An active child under an
// inactive parent gives true here and false from get_activeInHierarchy.
bool GameObject_GetActiveSelf(managed::Object* self)
{
    return ResolveGameObject(self).IsActive();
}

bool GameObject_GetActiveInHierarchy(managed::Object* self)
{
    return ResolveGameObject(self).IsActiveInHierarchy();
}

managed::Ref<managed::String> GameObject_GetTag(managed::Object* self)
{
    return GameObjectTagName(ResolveGameObject(self));
}

// The name becomes a number before anything is stored, and that number is narrowed to the 16 bits
// SetTag is given.
void GameObject_SetTag(managed::Object* self, managed::String* name)
{
    GameObject& gameObject = ResolveGameObject(self);
    gameObject.SetTag(static_cast<uint16_t>(TagFromString(name)));
}

// Compares tag numbers, not strings. It does not go through GameObjectTagName, so the exception
// for an object whose tag has no name is not raised here as it is by get_tag.
bool GameObject_CompareTag(managed::Object* self, managed::String* name)
{
    GameObject& gameObject = ResolveGameObject(self);
    return TagFromString(name) == gameObject.GetTag();
}

// The search result is handed straight to WrapObject, which therefore also receives the result of
// a search that found nothing.
managed::Ref<managed::Object> GameObject_FindGameObjectWithTag(managed::String* name)
{
    return WrapObject(FindGameObjectWithTag(TagFromString(name)));
}

managed::Ref<managed::ArrayBase> GameObject_FindGameObjectsWithTag(managed::String* name)
{
    // Kept between calls so that repeated searches do not allocate it again.
    static std::vector<GameObject*> s_Found;
    int tag = TagFromString(name);
    // The buffer still holds the pointers of the previous search, and those objects may be gone by
    // now, so it is emptied before it is filled.
    s_Found.clear();
    FindGameObjectsWithTag(tag, s_Found);
    // Elements are object references, hence the pointer size. Three matches give length 3 with
    // indices 0 to 2; no match gives length 0, so the script gets an empty array.
    managed::Ref<managed::ArrayBase> array =
        CreateScriptingArray(ClassOfClassID(kGameObjectClassID), sizeof(void*), static_cast<int>(s_Found.size()));
    // The null test covers a failed array creation: the loop is then skipped and the null
    // reference is returned.
    for (size_t i = 0; i < s_Found.size() && !array.IsNull(); ++i)
        ScriptingArraySetObject(array.Get(), static_cast<int>(i), ObjectToScriptingWrapper(s_Found[i]));
    return array;
}

// The unnamed last parameter has to stay because the script call passes four arguments, but its
// value has no influence on delivery. The same holds for SendMessage and BroadcastMessage.
void GameObject_SendMessageUpwards(managed::Object* self, managed::String* method, managed::Object* value, int32_t)
{
    GameObject& gameObject = ResolveGameObject(self);
    // The temporary string lives until the end of this statement, so the C string stays valid
    // throughout the delivery.
    SendScriptMessageUpwards(gameObject, ScriptingStringToCpp(method).c_str(), value);
}

void GameObject_SendMessage(managed::Object* self, managed::String* method, managed::Object* value, int32_t)
{
    GameObject& gameObject = ResolveGameObject(self);
    SendScriptMessage(gameObject, ScriptingStringToCpp(method).c_str(), value);
}

void GameObject_BroadcastMessage(managed::Object* self, managed::String* method, managed::Object* value, int32_t)
{
    GameObject& gameObject = ResolveGameObject(self);
    BroadcastScriptMessage(gameObject, ScriptingStringToCpp(method).c_str(), value);
}

// Takes the class by name, while AddComponentWithType takes a script type object; both wrap
// whatever component the creation helper returns.
managed::Ref<managed::Object> GameObject_AddComponent(managed::Object* self, managed::String* className)
{
    GameObject& gameObject = ResolveGameObject(self);
    return WrapObject(ScriptingAddComponentByName(gameObject, ScriptingStringToCpp(className).c_str()));
}

managed::Ref<managed::Object> GameObject_AddComponentWithType(managed::Object* self, managed::Object* type)
{
    GameObject& gameObject = ResolveGameObject(self);
    return WrapObject(ScriptingAddComponentByType(gameObject, type));
}

// Works in the other direction from the calls that return an object: self already exists on the
// script side and gets its native object here.
void GameObject_CreateGameObject(managed::Object* self, managed::String* name)
{
    std::string text = ScriptingStringToCpp(name);
    // A null name is passed on as null, which keeps it distinct from an empty one; the converted
    // text alone could not show the difference. The text sits in a local so that its pointer is
    // valid during the call.
    GameObject& gameObject = ScriptingCreateGameObject(name != nullptr ? text.c_str() : nullptr);
    // Binds the new native object to the script object. Until this line self has no native
    // counterpart, so the other calls could not resolve it.
    CreateScriptingWrapper(self, &gameObject);
}

managed::Ref<managed::Object> GameObject_Find(managed::String* path)
{
    Transform* found = Transform::FindByScenePath(ScriptingStringToCpp(path).c_str());
    // The search yields a transform, but scripts expect the game object that owns it. The null
    // test is needed because a path without a match has no transform to ask.
    return WrapObject(found != nullptr ? found->GetGameObjectPtr() : nullptr);
}
}  // namespace gameobjectcalls_detail

using namespace gameobjectcalls_detail;

// Defined outside the detail namespace because it is declared in the header for the component
// calls as well.
managed::Ref<managed::String> GameObjectTagName(GameObject& gameObject)
{
    const std::string& name = TagValueToString(gameObject.GetTag());
    // An empty name is how a tag number without a name shows itself, so it raises instead of
    // giving the script an empty string.
    if (name.empty())
        RaiseZelvoException("GameObject has undefined tag!");
    return CreateScriptingString(name);
}


// The strings are the script-side names and some differ from the native ones, for example
// GetComponentsForListInternal and Internal_AddComponentWithType, so renaming a function here must
// leave its string alone. Property accessors use the get_ and set_ forms.
void RegisterGameObjectCalls()
{
    RegisterInternalCall("ZelvoEngine.GameObject::GetComponent", &GameObject_GetComponent);
    RegisterInternalCall("ZelvoEngine.GameObject::GetComponentByName", &GameObject_GetComponentByName);
    RegisterInternalCall("ZelvoEngine.GameObject::get_isStatic", &GameObject_GetIsStatic);
    RegisterInternalCall("ZelvoEngine.GameObject::set_isStatic", &GameObject_SetIsStatic);
    RegisterInternalCall("ZelvoEngine.GameObject::GetComponentsForListInternal", &GameObject_GetComponentsForList);
    RegisterInternalCall("ZelvoEngine.GameObject::GetComponentsInternal", &GameObject_GetComponentsInternal);
    RegisterInternalCall("ZelvoEngine.GameObject::get_transform", &GameObject_GetTransform);
    RegisterInternalCall("ZelvoEngine.GameObject::get_rigidbody", &GameObject_GetDerived<kRigidbodyClassID>);
    RegisterInternalCall("ZelvoEngine.GameObject::get_camera", &GameObject_GetExact<kCameraClassID>);
    RegisterInternalCall("ZelvoEngine.GameObject::get_animation", &GameObject_GetExact<kAnimationClassID>);
    RegisterInternalCall("ZelvoEngine.GameObject::get_renderer", &GameObject_GetDerived<kRendererClassID>);
    RegisterInternalCall("ZelvoEngine.GameObject::get_audio", &GameObject_GetDerived<kAudioSourceClassID>);
    RegisterInternalCall("ZelvoEngine.GameObject::get_collider", &GameObject_GetDerived<kColliderClassID>);
    RegisterInternalCall("ZelvoEngine.GameObject::get_particleSystem", &GameObject_GetDerived<kParticleSystemClassID>);
    RegisterInternalCall("ZelvoEngine.GameObject::get_layer", &GameObject_GetLayer);
    RegisterInternalCall("ZelvoEngine.GameObject::set_layer", &GameObject_SetLayer);
    RegisterInternalCall("ZelvoEngine.GameObject::SetActive", &GameObject_SetActive);
    RegisterInternalCall("ZelvoEngine.GameObject::get_activeSelf", &GameObject_GetActiveSelf);
    RegisterInternalCall("ZelvoEngine.GameObject::get_activeInHierarchy", &GameObject_GetActiveInHierarchy);
    RegisterInternalCall("ZelvoEngine.GameObject::get_tag", &GameObject_GetTag);
    RegisterInternalCall("ZelvoEngine.GameObject::set_tag", &GameObject_SetTag);
    RegisterInternalCall("ZelvoEngine.GameObject::CompareTag", &GameObject_CompareTag);
    RegisterInternalCall("ZelvoEngine.GameObject::FindGameObjectWithTag", &GameObject_FindGameObjectWithTag);
    RegisterInternalCall("ZelvoEngine.GameObject::FindGameObjectsWithTag", &GameObject_FindGameObjectsWithTag);
    RegisterInternalCall("ZelvoEngine.GameObject::SendMessageUpwards", &GameObject_SendMessageUpwards);
    RegisterInternalCall("ZelvoEngine.GameObject::SendMessage", &GameObject_SendMessage);
    RegisterInternalCall("ZelvoEngine.GameObject::BroadcastMessage", &GameObject_BroadcastMessage);
    RegisterInternalCall("ZelvoEngine.GameObject::AddComponent", &GameObject_AddComponent);
    RegisterInternalCall("ZelvoEngine.GameObject::Internal_AddComponentWithType", &GameObject_AddComponentWithType);
    RegisterInternalCall("ZelvoEngine.GameObject::Internal_CreateGameObject", &GameObject_CreateGameObject);
    RegisterInternalCall("ZelvoEngine.GameObject::Find", &GameObject_Find);
}
