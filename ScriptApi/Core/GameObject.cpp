/*
 * Gives scripts the game object: creation, component lookup, activity, tags and messages. Most
 * methods are thin: they unwrap their references, make one internal call and cast the general
 * result to the declared type. The searches through children and parents are the exception, since
 * they walk the hierarchy here, using the transform and the activity state. Creation makes the
 * managed object first and then has the engine set up its side, after which components can be
 * added. No state is kept in this code; what the methods read and write comes from the engine.
 */
#include "ScriptApi/Core/GameObject.h"

#include "Runtime/Mono/InternalCalls.h"
#include "ScriptApi/Core/ComponentClasses.h"
#include "ScriptApi/Core/Transform.h"

namespace
{
using GameObjectObjectResult = managed::Ref<managed::Object>;
using GameObjectGetter = InternalCall<GameObjectObjectResult(managed::Object*)>;
using GameObjectMessage = InternalCall<void(managed::Object*, managed::String*, managed::Object*, int32_t)>;

// The managed signature omits the object for instance methods, so one parameter in the text stands
// for two here. GetComponent and GetComponentByName differ in the type of their argument: a
// System.Type object or a class name.
const InternalCall<GameObjectObjectResult(managed::Object*, managed::Object*)> s_GameObjectGetComponent("ZelvoEngine.GameObject::GetComponent(System.Type)");
const InternalCall<GameObjectObjectResult(managed::Object*, managed::String*)> s_GameObjectGetComponentByName(
    "ZelvoEngine.GameObject::GetComponentByName(System.String)");
const InternalCall<bool(managed::Object*)> s_GameObjectGetIsStatic("ZelvoEngine.GameObject::get_isStatic()");
const InternalCall<void(managed::Object*, bool)> s_GameObjectSetIsStatic("ZelvoEngine.GameObject::set_isStatic(System.Boolean)");
// The three booleans are, in order, recursive, includeInactive and upwards. Being of one type,
// they can be swapped without a compile error, so the order has to be kept by hand down to the
// call.
const InternalCall<void(managed::Object*, managed::Object*, managed::Object*, bool, bool, bool, managed::Object*)> s_GameObjectGetComponentsForListInternal(
    "ZelvoEngine.GameObject::GetComponentsForListInternal(System.Type,System.Type,System.Boolean,System.Boolean,"
    "System.Boolean,System.Object)");
// Here four booleans follow the search type; the additional one, useSearchTypeAsArrayType, comes
// first.
const InternalCall<managed::Ref<managed::ArrayBase>(managed::Object*, managed::Object*, bool, bool, bool, bool)> s_GameObjectGetComponentsInternal(
    "ZelvoEngine.GameObject::GetComponentsInternal(System.Type,System.Boolean,System.Boolean,System.Boolean,"
    "System.Boolean)");
const GameObjectGetter s_GameObjectGetTransform("ZelvoEngine.GameObject::get_transform()");
const GameObjectGetter s_GameObjectGetRigidbody("ZelvoEngine.GameObject::get_rigidbody()");
const GameObjectGetter s_GameObjectGetCamera("ZelvoEngine.GameObject::get_camera()");
const GameObjectGetter s_GameObjectGetAnimation("ZelvoEngine.GameObject::get_animation()");
const GameObjectGetter s_GameObjectGetRenderer("ZelvoEngine.GameObject::get_renderer()");
const GameObjectGetter s_GameObjectGetAudio("ZelvoEngine.GameObject::get_audio()");
const GameObjectGetter s_GameObjectGetCollider("ZelvoEngine.GameObject::get_collider()");
const GameObjectGetter s_GameObjectGetParticleSystem("ZelvoEngine.GameObject::get_particleSystem()");
const InternalCall<int32_t(managed::Object*)> s_GameObjectGetLayer("ZelvoEngine.GameObject::get_layer()");
const InternalCall<void(managed::Object*, int32_t)> s_GameObjectSetLayer("ZelvoEngine.GameObject::set_layer(System.Int32)");
const InternalCall<void(managed::Object*, bool)> s_GameObjectSetActive("ZelvoEngine.GameObject::SetActive(System.Boolean)");
const InternalCall<bool(managed::Object*)> s_GameObjectGetActiveSelf("ZelvoEngine.GameObject::get_activeSelf()");
const InternalCall<bool(managed::Object*)> s_GameObjectGetActiveInHierarchy("ZelvoEngine.GameObject::get_activeInHierarchy()");
const InternalCall<managed::Ref<managed::String>(managed::Object*)> s_GameObjectGetTag("ZelvoEngine.GameObject::get_tag()");
const InternalCall<void(managed::Object*, managed::String*)> s_GameObjectSetTag("ZelvoEngine.GameObject::set_tag(System.String)");
const InternalCall<bool(managed::Object*, managed::String*)> s_GameObjectCompareTag("ZelvoEngine.GameObject::CompareTag(System.String)");
// The tag and name searches are static on the managed side, so no object is passed.
const InternalCall<GameObjectObjectResult(managed::String*)> s_GameObjectFindGameObjectWithTag(
    "ZelvoEngine.GameObject::FindGameObjectWithTag(System.String)");
const InternalCall<managed::Ref<managed::ArrayBase>(managed::String*)> s_GameObjectFindGameObjectsWithTag(
    "ZelvoEngine.GameObject::FindGameObjectsWithTag(System.String)");
// The options parameter is an enum in the managed signature and travels as a 32-bit integer; the
// three message calls share this shape.
const GameObjectMessage s_GameObjectSendMessageUpwards(
    "ZelvoEngine.GameObject::SendMessageUpwards(System.String,System.Object,ZelvoEngine.SendMessageOptions)");
const GameObjectMessage s_GameObjectSendMessage("ZelvoEngine.GameObject::SendMessage(System.String,System.Object,ZelvoEngine.SendMessageOptions)");
const GameObjectMessage s_GameObjectBroadcastMessage(
    "ZelvoEngine.GameObject::BroadcastMessage(System.String,System.Object,ZelvoEngine.SendMessageOptions)");
const InternalCall<GameObjectObjectResult(managed::Object*, managed::String*)> s_GameObjectAddComponent("ZelvoEngine.GameObject::AddComponent(System.String)");
const InternalCall<GameObjectObjectResult(managed::Object*, managed::Object*)> s_GameObjectAddComponentWithType(
    "ZelvoEngine.GameObject::Internal_AddComponentWithType(System.Type)");
// Also static, but the new object is an explicit parameter, so both parameters appear in the
// signature.
const InternalCall<void(managed::Object*, managed::String*)> s_GameObjectCreateGameObject(
    "ZelvoEngine.GameObject::Internal_CreateGameObject(ZelvoEngine.GameObject,System.String)");
const InternalCall<GameObjectObjectResult(managed::String*)> s_GameObjectFind("ZelvoEngine.GameObject::Find(System.String)");

using GameObjectRef = managed::Ref<managed::String>;
using GameObjectGetByType = managed::Ref<ZelvoEngine::Component> (ZelvoEngine::GameObject::*)(managed::Object*);
using GameObjectGetByName = managed::Ref<ZelvoEngine::Component> (ZelvoEngine::GameObject::*)(GameObjectRef);
using GameObjectAddByName = managed::Ref<ZelvoEngine::Component> (ZelvoEngine::GameObject::*)(GameObjectRef);
using GameObjectAddByType = managed::Ref<ZelvoEngine::Component> (ZelvoEngine::GameObject::*)(managed::Object*);
using GameObjectSendFull = void (ZelvoEngine::GameObject::*)(GameObjectRef, managed::Ref<managed::Object>, ZelvoEngine::SendMessageOptions);
using GameObjectSendWithOptions = void (ZelvoEngine::GameObject::*)(GameObjectRef, ZelvoEngine::SendMessageOptions);
}  // namespace

MANAGED_REGISTER(ZelvoEngine::GameObject, ZelvoEngine::kEngineImage, "ZelvoEngine", "GameObject")
{
    MANAGED_METHOD(Internal_CreateGameObject);
    // GetComponent, SendMessage and AddComponent are overloaded, so a member pointer type selects
    // the form to register. The aliases have to match the declarations exactly, or the selection
    // fails to compile.
    MANAGED_METHOD_OVERLOAD(GetComponent, GameObjectGetByType);
    MANAGED_METHOD_OVERLOAD(GetComponent, GameObjectGetByName);
    MANAGED_METHOD(GetComponentByName);
    MANAGED_METHOD_OVERLOAD(GetComponentInChildren, GameObjectGetByType);
    MANAGED_METHOD(GetComponentInParent);
    MANAGED_METHOD(GetComponentsForListInternal);
    MANAGED_METHOD(GetComponentsInternal);
    MANAGED_METHOD(get_transform);
    MANAGED_METHOD(get_gameObject);
    MANAGED_METHOD(get_rigidbody);
    MANAGED_METHOD(get_camera);
    MANAGED_METHOD(get_animation);
    MANAGED_METHOD(get_renderer);
    MANAGED_METHOD(get_audio);
    MANAGED_METHOD(get_collider);
    MANAGED_METHOD(get_particleSystem);
    MANAGED_METHOD(get_isStatic);
    MANAGED_METHOD(set_isStatic);
    MANAGED_METHOD(get_layer);
    MANAGED_METHOD(set_layer);
    MANAGED_METHOD(SetActive);
    MANAGED_METHOD(get_activeSelf);
    MANAGED_METHOD(get_activeInHierarchy);
    MANAGED_METHOD(get_tag);
    MANAGED_METHOD(set_tag);
    MANAGED_METHOD(CompareTag);
    MANAGED_METHOD(FindGameObjectWithTag);
    MANAGED_METHOD(FindFirstWithTag);
    MANAGED_METHOD(FindGameObjectsWithTag);
    MANAGED_METHOD(Find);
    MANAGED_METHOD(SendMessageUpwards);
    MANAGED_METHOD_OVERLOAD(SendMessage, GameObjectSendFull);
    MANAGED_METHOD_OVERLOAD(SendMessage, GameObjectSendWithOptions);
    MANAGED_METHOD(BroadcastMessage);
    MANAGED_METHOD_OVERLOAD(AddComponent, GameObjectAddByName);
    MANAGED_METHOD_OVERLOAD(AddComponent, GameObjectAddByType);
    MANAGED_METHOD(Internal_AddComponentWithType);
}

namespace ZelvoEngine
{
// The form without a name passes an empty reference on to the engine.
void GameObject::Construct() { Internal_CreateGameObject(this, {}); }

managed::Ref<GameObject> GameObject::Create(managed::Ref<managed::String> name)
{
    // The managed object has to exist before the engine call, which takes it as its first argument
    // and does not return one.
    managed::Ref<GameObject> created = managed::New<GameObject>(Unattached{});
    Internal_CreateGameObject(created.Get(), std::move(name));
    return created;
}

managed::Ref<GameObject> GameObject::Create(managed::Ref<managed::String> name,
                                            managed::Ref<managed::Array<managed::Ref<managed::Object>>> components)
{
    managed::Ref<GameObject> created = Create(std::move(name));
    // The check comes after creation, so the engine has already been asked for the object when a
    // null array raises. An empty array is accepted and adds nothing.
    if (components.IsNull())
        managed::Throw<managed::NullReferenceException>("Object reference not set to an instance of an object");
    // Components are added in array order, and a type listed twice is requested twice. An
    // exception from one of them ends the loop, with the earlier ones already requested.
    for (const managed::Ref<managed::Object>& type : *components)
        created->Internal_AddComponentWithType(type.Get());
    return created;
}

void GameObject::Internal_CreateGameObject(managed::Object* self, managed::Ref<managed::String> name)
{
    s_GameObjectCreateGameObject(self, name.Get());
}

managed::Ref<Component> GameObject::GetComponent(managed::Object* type)
{
    return managed::Cast<Component>(s_GameObjectGetComponent(this, type));
}

managed::Ref<Component> GameObject::GetComponent(managed::Ref<managed::String> type) { return GetComponentByName(type); }

managed::Ref<Component> GameObject::GetComponentByName(managed::Ref<managed::String> type)
{
    return managed::Cast<Component>(s_GameObjectGetComponentByName(this, type.Get()));
}

// Searches depth first, the object itself before its children. With children A and B, and A1 below
// A, the order is this object, A, A1, B, so a match in A1 is returned before one in B. An inactive
// object is not tested itself, but its children are still visited and each is judged by its own
// state.
managed::Ref<Component> GameObject::GetComponentInChildren(managed::Object* type)
{
    if (get_activeInHierarchy())
    {
        managed::Ref<Component> found = GetComponent(type);
        if (found)
            return found;
    }
    // Without a transform there are no children to walk, so the search ends with an empty result.
    managed::Ref<Transform> transform = get_transform();
    if (!transform)
        return {};
    managed::IEnumerator children = transform->GetEnumerator();
    // Disposed also when the walk is left by an exception.
    struct DisposeOnExit
    {
        // Holds a reference to the enumerator handle. The guard is declared after children, so it
        // is destroyed first, while the handle is still alive; this covers the early return inside
        // the loop as well.
        managed::IEnumerator& enumerator;
        ~DisposeOnExit()
        {
            // An enumerator that does not implement IDisposable gives a null pointer here and
            // needs no cleanup.
            if (auto* disposable = dynamic_cast<managed::IDisposable*>(enumerator.Get()))
                disposable->Dispose();
        }
    } dispose{children};
    while (children->MoveNext())
    {
        managed::Ref<Transform> child = managed::Cast<Transform>(children->get_Current());
        // The recursive call does the activity test for the child and then walks its subtree, so a
        // whole branch is finished before the next sibling. The call depth grows with the depth of
        // the hierarchy.
        managed::Ref<Component> found = child->get_gameObject()->GetComponentInChildren(type);
        if (found)
            return found;
    }
    return {};
}

// Tests this object first and then each parent up to the root, so the nearest active match is
// returned. The result is empty when the chain ends without one.
managed::Ref<Component> GameObject::GetComponentInParent(managed::Object* type)
{
    if (get_activeInHierarchy())
    {
        managed::Ref<Component> found = GetComponent(type);
        if (found)
            return found;
    }
    // The walk ends when get_parent gives an empty reference.
    for (managed::Ref<Transform> parent = get_transform()->get_parent(); parent; parent = parent->get_parent())
    {
        managed::Ref<GameObject> ancestor = parent->get_gameObject();
        // An inactive ancestor is passed over, but the climb goes on. If the direct parent is
        // inactive and holds a match, while the grandparent is active and also holds one, the
        // grandparent's is returned.
        if (!ancestor->get_activeInHierarchy())
            continue;
        managed::Ref<Component> found = ancestor->GetComponent(type);
        if (found)
            return found;
    }
    return {};
}

void GameObject::GetComponentsForListInternal(managed::Object* searchType, managed::Object* listElementType, bool recursive,
                                              bool includeInactive, bool upwards, managed::Object* results)
{
    // There is no return value: the caller supplies the results object, which is handed to the
    // engine unchanged.
    s_GameObjectGetComponentsForListInternal(this, searchType, listElementType, recursive, includeInactive, upwards, results);
}

managed::Ref<managed::ArrayBase> GameObject::GetComponentsInternal(managed::Object* searchType, bool useSearchTypeAsArrayType,
                                                                   bool recursive, bool includeInactive, bool upwards)
{
    // The array is returned as ArrayBase, because its element type is not fixed at compile time.
    return s_GameObjectGetComponentsInternal(this, searchType, useSearchTypeAsArrayType, recursive, includeInactive, upwards);
}

// This and the accessors below share one pattern: the engine returns a general object and the cast
// gives it the declared component type.
managed::Ref<Transform> GameObject::get_transform() { return managed::Cast<Transform>(s_GameObjectGetTransform(this)); }
managed::Ref<Rigidbody> GameObject::get_rigidbody() { return managed::Cast<Rigidbody>(s_GameObjectGetRigidbody(this)); }
managed::Ref<Camera> GameObject::get_camera() { return managed::Cast<Camera>(s_GameObjectGetCamera(this)); }
managed::Ref<Animation> GameObject::get_animation() { return managed::Cast<Animation>(s_GameObjectGetAnimation(this)); }
managed::Ref<Renderer> GameObject::get_renderer() { return managed::Cast<Renderer>(s_GameObjectGetRenderer(this)); }
managed::Ref<AudioSource> GameObject::get_audio() { return managed::Cast<AudioSource>(s_GameObjectGetAudio(this)); }
managed::Ref<Collider> GameObject::get_collider() { return managed::Cast<Collider>(s_GameObjectGetCollider(this)); }
managed::Ref<ParticleSystem> GameObject::get_particleSystem()
{
    return managed::Cast<ParticleSystem>(s_GameObjectGetParticleSystem(this));
}

bool GameObject::get_isStatic() { return s_GameObjectGetIsStatic(this); }
void GameObject::set_isStatic(bool value) { s_GameObjectSetIsStatic(this, value); }
int32_t GameObject::get_layer() { return s_GameObjectGetLayer(this); }
void GameObject::set_layer(int32_t value) { s_GameObjectSetLayer(this, value); }
void GameObject::SetActive(bool value) { s_GameObjectSetActive(this, value); }
bool GameObject::get_activeSelf() { return s_GameObjectGetActiveSelf(this); }
bool GameObject::get_activeInHierarchy() { return s_GameObjectGetActiveInHierarchy(this); }
managed::Ref<managed::String> GameObject::get_tag() { return s_GameObjectGetTag(this); }
void GameObject::set_tag(managed::Ref<managed::String> value) { s_GameObjectSetTag(this, value.Get()); }
bool GameObject::CompareTag(managed::Ref<managed::String> tag) { return s_GameObjectCompareTag(this, tag.Get()); }

managed::Ref<GameObject> GameObject::FindGameObjectWithTag(managed::Ref<managed::String> tag)
{
    return managed::Cast<GameObject>(s_GameObjectFindGameObjectWithTag(tag.Get()));
}

managed::Ref<GameObject> GameObject::FindFirstWithTag(managed::Ref<managed::String> tag)
{
    // A second name for the same search, with no behavior of its own.
    return FindGameObjectWithTag(std::move(tag));
}

managed::Ref<managed::Array<managed::Ref<GameObject>>> GameObject::FindGameObjectsWithTag(managed::Ref<managed::String> tag)
{
    // The engine's array is untyped here, so CastArray gives it the GameObject element type that
    // the signature promises.
    return CastArray<GameObject>(s_GameObjectFindGameObjectsWithTag(tag.Get()));
}

managed::Ref<GameObject> GameObject::Find(managed::Ref<managed::String> name)
{
    return managed::Cast<GameObject>(s_GameObjectFind(name.Get()));
}

void GameObject::SendMessageUpwards(managed::Ref<managed::String> methodName, managed::Ref<managed::Object> value,
                                    SendMessageOptions options)
{
    s_GameObjectSendMessageUpwards(this, methodName.Get(), value.Get(), static_cast<int32_t>(options));
}

void GameObject::SendMessage(managed::Ref<managed::String> methodName, managed::Ref<managed::Object> value,
                             SendMessageOptions options)
{
    s_GameObjectSendMessage(this, methodName.Get(), value.Get(), static_cast<int32_t>(options));
}

void GameObject::SendMessage(managed::Ref<managed::String> methodName, SendMessageOptions options)
{
    // Sends the message with an empty value. The empty braces fill the value parameter, and the
    // three arguments select the full overload, so this does not call itself.
    SendMessage(std::move(methodName), {}, options);
}

void GameObject::BroadcastMessage(managed::Ref<managed::String> methodName, managed::Ref<managed::Object> value,
                                  SendMessageOptions options)
{
    s_GameObjectBroadcastMessage(this, methodName.Get(), value.Get(), static_cast<int32_t>(options));
}

managed::Ref<Component> GameObject::AddComponent(managed::Ref<managed::String> className)
{
    // The class is given by name here, while the overload below takes a type object; they reach
    // the engine through different internal calls.
    return managed::Cast<Component>(s_GameObjectAddComponent(this, className.Get()));
}

// Shares its path with Create, which adds its listed components through the same method.
managed::Ref<Component> GameObject::AddComponent(managed::Object* type) { return Internal_AddComponentWithType(type); }

managed::Ref<Component> GameObject::Internal_AddComponentWithType(managed::Object* type)
{
    return managed::Cast<Component>(s_GameObjectAddComponentWithType(this, type));
}
}  // namespace ZelvoEngine

// Instantiates the members of the list for game object references in this source file. It stands
// outside the ZelvoEngine namespace because an explicit instantiation has to appear in a namespace
// that encloses the template's own.
template class managed::List<managed::Ref<ZelvoEngine::GameObject>>;
