/*
 * Implements the managed Component class, through which scripts reach the game object and its
 * other components. Some members ask the engine directly with the component as first argument;
 * others fetch the game object first and repeat the request there. Object results arrive untyped
 * and are cast to the class each accessor promises. The overloads narrow down to a few full
 * versions, which make the engine call, so a change to the arguments belongs in those.
 */
#include "ScriptApi/Core/Component.h"

#include "Runtime/Mono/InternalCalls.h"
#include "ScriptApi/Core/ComponentClasses.h"
#include "ScriptApi/Core/Transform.h"

namespace
{
using ComponentObjectResult = managed::Ref<managed::Object>;
using ComponentGetter = InternalCall<ComponentObjectResult(managed::Object*)>;

// The single-object getters share one native signature and differ only in the string, so a wrong
// name here would still compile.
const ComponentGetter s_ComponentInternalGetTransform("ZelvoEngine.Component::InternalGetTransform()");
const ComponentGetter s_ComponentInternalGetGameObject("ZelvoEngine.Component::InternalGetGameObject()");
const ComponentGetter s_ComponentGetRigidbody("ZelvoEngine.Component::get_rigidbody()");
const ComponentGetter s_ComponentGetCamera("ZelvoEngine.Component::get_camera()");
const ComponentGetter s_ComponentGetAnimation("ZelvoEngine.Component::get_animation()");
const ComponentGetter s_ComponentGetRenderer("ZelvoEngine.Component::get_renderer()");
const ComponentGetter s_ComponentGetAudio("ZelvoEngine.Component::get_audio()");
const ComponentGetter s_ComponentGetGuiText("ZelvoEngine.Component::get_guiText()");
const ComponentGetter s_ComponentGetGuiTexture("ZelvoEngine.Component::get_guiTexture()");
const ComponentGetter s_ComponentGetCollider("ZelvoEngine.Component::get_collider()");
const ComponentGetter s_ComponentGetParticleSystem("ZelvoEngine.Component::get_particleSystem()");
const InternalCall<ComponentObjectResult(managed::Object*, managed::Object*)> s_ComponentGetComponent("ZelvoEngine.Component::GetComponent(System.Type)");
const InternalCall<managed::Ref<managed::ArrayBase>(managed::Object*, managed::Object*)> s_ComponentGetComponentsWithCorrectReturnType(
    "ZelvoEngine.Component::GetComponentsWithCorrectReturnType(System.Type)");
// The two System.Boolean parameters are recursive and then includeInactive. Being adjacent and of
// one type, they can be swapped without a compile error.
const InternalCall<void(managed::Object*, managed::Object*, managed::Object*, bool, bool, managed::Object*)> s_ComponentGetComponentsForListInternal(
    "ZelvoEngine.Component::GetComponentsForListInternal(System.Type,System.Type,System.Boolean,System.Boolean,"
    "System.Object)");
const InternalCall<managed::Ref<managed::String>(managed::Object*)> s_ComponentGetTag("ZelvoEngine.Component::get_tag()");
const InternalCall<bool(managed::Object*, managed::String*)> s_ComponentCompareTag("ZelvoEngine.Component::CompareTag(System.String)");
// The options are an enum in the managed signature and an int32_t in the native one, hence the
// casts in the methods that use this call.
const InternalCall<void(managed::Object*, managed::String*, managed::Object*, int32_t)> s_ComponentSendMessageUpwards(
    "ZelvoEngine.Component::SendMessageUpwards(System.String,System.Object,ZelvoEngine.SendMessageOptions)");
const InternalCall<void(managed::Object*, managed::String*, managed::Object*, int32_t)> s_ComponentSendMessage(
    "ZelvoEngine.Component::SendMessage(System.String,System.Object,ZelvoEngine.SendMessageOptions)");

using ComponentGetByType = managed::Ref<ZelvoEngine::Component> (ZelvoEngine::Component::*)(managed::Object*);
using ComponentGetByName = managed::Ref<ZelvoEngine::Component> (ZelvoEngine::Component::*)(managed::Ref<managed::String>);
using ComponentSendFull = void (ZelvoEngine::Component::*)(managed::Ref<managed::String>, managed::Ref<managed::Object>, ZelvoEngine::SendMessageOptions);
using ComponentSendWithOptions = void (ZelvoEngine::Component::*)(managed::Ref<managed::String>, ZelvoEngine::SendMessageOptions);
using ComponentListOfComponents = void (ZelvoEngine::Component::*)(managed::Object*, managed::Ref<managed::List<managed::Ref<ZelvoEngine::Component>>>);
}  // namespace

MANAGED_REGISTER(ZelvoEngine::Component, ZelvoEngine::kEngineImage, "ZelvoEngine", "Component")
{
    MANAGED_METHOD(get_transform);
    MANAGED_METHOD(InternalGetTransform);
    MANAGED_METHOD(get_gameObject);
    MANAGED_METHOD(InternalGetGameObject);
    MANAGED_METHOD(get_rigidbody);
    MANAGED_METHOD(get_camera);
    MANAGED_METHOD(get_animation);
    MANAGED_METHOD(get_renderer);
    MANAGED_METHOD(get_audio);
    MANAGED_METHOD(get_guiText);
    MANAGED_METHOD(get_guiTexture);
    MANAGED_METHOD(get_collider);
    MANAGED_METHOD(get_particleSystem);
    // The name alone is ambiguous, because GetComponent also has a by-name overload and a
    // template. The member pointer type picks the one to register.
    MANAGED_METHOD_OVERLOAD(GetComponent, ComponentGetByType);
    MANAGED_METHOD_OVERLOAD(GetComponent, ComponentGetByName);
    MANAGED_METHOD_OVERLOAD(GetComponentInChildren, ComponentGetByType);
    MANAGED_METHOD_OVERLOAD(GetComponentInParent, ComponentGetByType);
    MANAGED_METHOD(GetComponentsWithCorrectReturnType);
    MANAGED_METHOD(GetComponentsForListInternal);
    // Selects the version that takes a type object and a list of Component; the template of the
    // same name is not registered by this line.
    MANAGED_METHOD_OVERLOAD(GetComponentsIntoList, ComponentListOfComponents);
    MANAGED_METHOD(get_tag);
    MANAGED_METHOD(CompareTag);
    MANAGED_METHOD_OVERLOAD(SendMessageUpwards, ComponentSendFull);
    MANAGED_METHOD_OVERLOAD(SendMessageUpwards, ComponentSendWithOptions);
    MANAGED_METHOD_OVERLOAD(SendMessage, ComponentSendFull);
    MANAGED_METHOD_OVERLOAD(SendMessage, ComponentSendWithOptions);
}

namespace ZelvoEngine
{
// The property asks the engine itself rather than through InternalGetTransform: one call less on
// the path most scripts take every frame.
managed::Ref<Transform> Component::get_transform() { return managed::Cast<Transform>(s_ComponentInternalGetTransform(this)); }
// Makes the same engine call as get_transform, independently of it, so a change to how the
// transform is fetched has to be made in both.
managed::Ref<Transform> Component::InternalGetTransform() { return managed::Cast<Transform>(s_ComponentInternalGetTransform(this)); }
// Unlike the transform pair, this property goes through its internal twin, so the engine call and
// the cast stand in one place.
managed::Ref<GameObject> Component::get_gameObject() { return InternalGetGameObject(); }
managed::Ref<GameObject> Component::InternalGetGameObject()
{
    return managed::Cast<GameObject>(s_ComponentInternalGetGameObject(this));
}

// This accessor and those that follow ask the engine on each use and keep nothing. Code that needs
// the component repeatedly can hold on to the returned reference.
managed::Ref<Rigidbody> Component::get_rigidbody() { return managed::Cast<Rigidbody>(s_ComponentGetRigidbody(this)); }
managed::Ref<Camera> Component::get_camera() { return managed::Cast<Camera>(s_ComponentGetCamera(this)); }
managed::Ref<Animation> Component::get_animation() { return managed::Cast<Animation>(s_ComponentGetAnimation(this)); }
managed::Ref<Renderer> Component::get_renderer() { return managed::Cast<Renderer>(s_ComponentGetRenderer(this)); }
managed::Ref<AudioSource> Component::get_audio() { return managed::Cast<AudioSource>(s_ComponentGetAudio(this)); }
managed::Ref<GUIText> Component::get_guiText() { return managed::Cast<GUIText>(s_ComponentGetGuiText(this)); }
managed::Ref<GUITexture> Component::get_guiTexture() { return managed::Cast<GUITexture>(s_ComponentGetGuiTexture(this)); }
managed::Ref<Collider> Component::get_collider() { return managed::Cast<Collider>(s_ComponentGetCollider(this)); }
managed::Ref<ParticleSystem> Component::get_particleSystem()
{
    return managed::Cast<ParticleSystem>(s_ComponentGetParticleSystem(this));
}

// Kept apart from GetComponent so that the template in Component.h can cast straight to T. Casting
// to Component here would add a second cast to each typed lookup.
managed::Ref<managed::Object> Component::FindComponentObject(managed::Object* type)
{
    return s_ComponentGetComponent(this, type);
}

managed::Ref<Component> Component::GetComponent(managed::Object* type)
{
    // A null answer stays null, so a missing component is reported by the result; an answer that
    // is no component raises in the cast.
    return managed::Cast<Component>(FindComponentObject(type));
}

managed::Ref<Component> Component::GetComponent(managed::Ref<managed::String> type)
{
    // The lookup by name is left to the game object. The temporary reference from get_gameObject
    // lives to the end of the statement and so covers the call. On a component without a game
    // object the exception comes from get_gameObject, before the arrow is applied.
    return get_gameObject()->GetComponent(type);
}

managed::Ref<Component> Component::GetComponentInChildren(managed::Object* type)
{
    // Starts from the game object, not from this component, so two components on the same object
    // get the same answer.
    return get_gameObject()->GetComponentInChildren(type);
}

managed::Ref<Component> Component::GetComponentInParent(managed::Object* type)
{
    return get_gameObject()->GetComponentInParent(type);
}

// Returned as ArrayBase because the element type is known only from the argument at run time;
// GetComponents<T> casts the array to its typed form.
managed::Ref<managed::ArrayBase> Component::GetComponentsWithCorrectReturnType(managed::Object* type)
{
    return s_ComponentGetComponentsWithCorrectReturnType(this, type);
}

// The full form behind both versions of GetComponentsIntoList. searchType says what to look for
// and listElementType what the list holds; they may differ. The list is passed as a plain object,
// so the compiler does not check that it matches listElementType.
void Component::GetComponentsForListInternal(managed::Object* searchType, managed::Object* listElementType, bool recursive,
                                             bool includeInactive, managed::Object* results)
{
    s_ComponentGetComponentsForListInternal(this, searchType, listElementType, recursive, includeInactive, results);
}

void Component::GetComponentsIntoList(managed::Object* type, managed::Ref<managed::List<managed::Ref<Component>>> results)
{
    // The element type is Component whatever is searched for, since that is how the list is
    // declared: a search for Camera fills a list of Component references. false keeps the search
    // to this game object, and true includes inactive components. The template passes T for both
    // types.
    GetComponentsForListInternal(type, managed::TypeObjectOf<Component>(), false, true, results.Get());
}

managed::Ref<managed::String> Component::get_tag() { return s_ComponentGetTag(this); }
bool Component::CompareTag(managed::Ref<managed::String> tag) { return s_ComponentCompareTag(this, tag.Get()); }

// The full form: an omitted value arrives as a null reference and omitted options as
// RequireReceiver, both from the defaults in the header.
void Component::SendMessageUpwards(managed::Ref<managed::String> methodName, managed::Ref<managed::Object> value,
                                   SendMessageOptions options)
{
    s_ComponentSendMessageUpwards(this, methodName.Get(), value.Get(), static_cast<int32_t>(options));
}

void Component::SendMessageUpwards(managed::Ref<managed::String> methodName, SendMessageOptions options)
{
    // The empty braces stand for a null value. Passing three arguments selects the full overload,
    // so this does not call itself.
    SendMessageUpwards(std::move(methodName), {}, options);
}

void Component::SendMessage(managed::Ref<managed::String> methodName, managed::Ref<managed::Object> value,
                            SendMessageOptions options)
{
    // Get() lends bare pointers to the engine, while the by-value parameters keep the name and the
    // value referenced until the call returns.
    s_ComponentSendMessage(this, methodName.Get(), value.Get(), static_cast<int32_t>(options));
}

void Component::SendMessage(managed::Ref<managed::String> methodName, SendMessageOptions options)
{
    // Lets a caller give options without a value. The name is moved because this overload has no
    // further use for it.
    SendMessage(std::move(methodName), {}, options);
}
}  // namespace ZelvoEngine
