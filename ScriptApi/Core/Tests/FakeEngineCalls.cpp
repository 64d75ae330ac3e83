/*
 * Answers the script classes' engine calls in tests from one shared State, which the functions
 * read and change, and logs many calls as short texts for the tests to compare. Reset has to come
 * first: it registers the functions, installs the log sink and empties the state. NewGameObject
 * and AddChild then build the object graph in maps keyed by instance id. An object counts as alive
 * while its id is in the alive set, and functions that need a live receiver check this through
 * Require.
 */
#include "ScriptApi/Core/Tests/FakeEngineCalls.h"

#include "Runtime/Mono/InternalCalls.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "ScriptApi/Core/Tests/DebugLogSink.h"

namespace fakeengine
{
namespace
{
using managed::Object;
using ObjectRef = managed::Ref<managed::Object>;

int32_t IdOf(Object* object)
{
    // The cast yields null for a null pointer as well as for an object of another kind, so both
    // get id 0.
    auto* proxy = dynamic_cast<ZelvoEngine::Object*>(object);
    return proxy != nullptr ? proxy->instanceId : 0;
}

// Life hangs on the id, not on the proxy's address. Two proxies with the same id are alive or dead
// together.
bool IsAlive(Object* object) { return object != nullptr && Fake().alive.count(IdOf(object)) != 0; }

// The engine's receiver check.
int32_t Require(Object* self)
{
    // Null, dead and foreign receivers raise alike. Returning the id lets callers check the
    // receiver and index a map in one expression.
    if (!IsAlive(self))
        managed::Throw<managed::NullReferenceException>("");
    return IdOf(self);
}

// The marker keeps a null string apart from an empty one in the recorded calls.
std::string Text(managed::String* text) { return text != nullptr ? text->ToUtf8() : "<null>"; }

bool CompareBaseObjectsInternal(Object* lhs, Object* rhs)
{
    // A destroyed object counts as null here, which is why liveness is tested and not just the
    // pointer.
    bool lhsNull = !IsAlive(lhs);
    if (rhs == nullptr)
        return lhsNull;
    bool rhsAlive = IsAlive(rhs);
    // With at least one side dead, the two are equal only if both are. Both dead: true != false
    // gives true. Left dead, right alive: true != true gives false. Left alive, right dead: false
    // != false gives false.
    if (lhsNull || !rhsAlive)
        return lhsNull != rhsAlive;
    return IdOf(lhs) == IdOf(rhs);
}

ObjectRef CloneSingle(Object* source)
{
    Require(source);
    Fake().calls.push_back("CloneSingle");
    // The clone is a new GameObject whatever the source's type, and nothing of the source is
    // copied.
    return NewProxy<ZelvoEngine::GameObject>();
}

// Records the request without ending the object's life; a test that needs a dead object has to
// take its id out of the alive set. std::to_string prints six decimals, so id 5 with a delay of
// 1.5 is recorded as "Destroy 5 1.500000".
void Destroy(Object* object, float t) { Fake().calls.push_back("Destroy " + std::to_string(IdOf(object)) + " " + std::to_string(t)); }
// Ignores the type and returns the prepared array, the same one that GetComponentsInternal
// returns.
managed::Ref<managed::ArrayBase> FindObjectsOfType(Object*) { return Fake().foundObjects; }

void GetPosition(Object* self, Vector3f* out)
{
    // The receiver is checked but does not select the value: position and both rotations exist
    // once and are shared by all transforms.
    Require(self);
    *out = Fake().position;
}
void SetPosition(Object* self, Vector3f* value)
{
    Require(self);
    Fake().position = *value;
}
void GetRotation(Object* self, Quaternionf* out)
{
    Require(self);
    // Counted so that a test can see how often the script code fetches the rotation.
    ++Fake().rotationReads;
    *out = Fake().rotation;
}
void SetRotation(Object* self, Quaternionf* value)
{
    Require(self);
    Fake().rotation = *value;
}
void GetLocalRotation(Object* self, Quaternionf* out)
{
    Require(self);
    *out = Fake().localRotation;
}
void SetLocalRotation(Object* self, Quaternionf* value)
{
    Require(self);
    Fake().localRotation = *value;
}
// Twice the direction, so that a test sees whether it was asked.
Vector3f TransformDirection(Object* self, Vector3f* direction)
{
    Require(self);
    return Vector3f(direction->x * 2, direction->y * 2, direction->z * 2);
}
void RotateAroundInternal(Object* self, Vector3f* axis, float radians)
{
    Require(self);
    Fake().rotateAxis = *axis;
    Fake().rotateRadians = radians;
}
// An id without an entry gets an empty reference from operator[], which is the answer for a root.
ObjectRef GetParentInternal(Object* self) { return Fake().parentOf[Require(self)]; }
void SetParentInternal(Object* self, Object* parent)
{
    // Changes the child's side only. The children lists stay as they were, so GetChildCount does
    // not see the new parent.
    Fake().parentOf[Require(self)] = managed::Cast<ZelvoEngine::Transform>(ObjectRef(parent));
    Fake().calls.push_back("set_parentInternal");
}
void SetParent(Object* self, Object*, bool keep)
{
    Require(self);
    // Records whether the world position is to be kept; the parent map is not touched.
    Fake().calls.push_back(keep ? "SetParent keep" : "SetParent local");
}
void DebugLog(int32_t level, managed::String* message, Object* context)
{
    // Of the text, only whether it mentions SetParent is recorded, so tests do not depend on its
    // wording. A warning with context 7 gives "Log 1 7", followed by " SetParent" if it does.
    Fake().calls.push_back("Log " + std::to_string(level) + " " + std::to_string(IdOf(context)) +
                           (message != nullptr && message->ToUtf8().find("SetParent") != std::string::npos ? " SetParent" : ""));
}
int32_t GetChildCount(Object* self)
{
    int32_t id = Require(self);
    // The hook runs before the count is read, so a test can change the children in the middle of a
    // script loop and the returned count already shows it.
    if (Fake().onChildCount)
        Fake().onChildCount();
    return static_cast<int32_t>(Fake().childrenOf[id].size());
}
ObjectRef GetChild(Object* self, int32_t index)
{
    const auto& children = Fake().childrenOf[Require(self)];
    // Negative indexes and an index equal to the count raise; with two children, 0 and 1 are
    // valid.
    if (index < 0 || index >= static_cast<int32_t>(children.size()))
        RaiseZelvoException("Transform child out of bounds");
    return children[static_cast<std::size_t>(index)];
}
ObjectRef InternalGetGameObject(Object* self) { return Fake().gameObjectOf[Require(self)]; }

// Reads the prepared set and does not work the state out from the parents, so a test marks each
// object itself.
bool GetActiveInHierarchy(Object* self) { return Fake().activeInHierarchy.count(Require(self)) != 0; }
ObjectRef GetComponent(Object* self, Object*)
{
    // One component can be prepared per id and the requested type is ignored. Without one the
    // answer is null.
    auto found = Fake().componentOf.find(Require(self));
    return found != Fake().componentOf.end() ? ObjectRef(found->second) : ObjectRef();
}
// Looks under the component's own id, not its game object's, so a test can tell which of the two
// calls was made.
ObjectRef ComponentGetComponent(Object* self, Object* type) { return GetComponent(self, type); }
ObjectRef GetTransform(Object* self) { return Fake().transformOf[Require(self)]; }
managed::Ref<managed::ArrayBase> GetComponentsInternal(Object* self, Object*, bool useSearchType, bool recursive,
                                                       bool includeInactive, bool upwards)
{
    Require(self);
    // Each flag that is set adds its word in a fixed order: a typed, recursive search is recorded
    // as "GetComponentsInternal typed recursive".
    Fake().calls.push_back(std::string("GetComponentsInternal") + (useSearchType ? " typed" : "") +
                           (recursive ? " recursive" : "") + (includeInactive ? " inactive" : "") + (upwards ? " upwards" : ""));
    return Fake().foundObjects;
}
void CreateGameObject(Object* self, managed::String* name)
{
    // Require cannot be used here, as the new object has no id yet and becomes alive only below.
    // No transform is linked either; that is done by NewGameObject.
    auto* proxy = dynamic_cast<ZelvoEngine::Object*>(self);
    proxy->instanceId = Fake().nextInstanceId++;
    Fake().alive.insert(proxy->instanceId);
    Fake().calls.push_back("Create " + Text(name));
}
ObjectRef AddComponentWithType(Object* self, Object* type)
{
    Require(self);
    Fake().calls.push_back("Add " + (type != nullptr ? managed::Cast<managed::Object>(ObjectRef(type))->ToString()->ToUtf8() : std::string("<null>")));
    // No component is made, so the caller gets null and the test looks at the recorded type name.
    return {};
}
void SendMessage(Object* self, managed::String* name, Object* value, int32_t options)
{
    Require(self);
    // Records just whether a value came along, and the options as their number.
    Fake().calls.push_back("SendMessage " + Text(name) + " " + (value == nullptr ? "null" : "value") + " " + std::to_string(options));
}
void ComponentSendMessageUpwards(Object* self, managed::String* name, Object* value, int32_t options)
{
    Require(self);
    // The prefix separates a call made through Component from one made through GameObject.
    Fake().calls.push_back("Component.SendMessageUpwards " + Text(name) + " " + (value == nullptr ? "null" : "value") + " " +
                           std::to_string(options));
}

Quaternionf Inverse(Quaternionf* rotation)
{
    Fake().calls.push_back("Inverse");
    // The conjugate, which equals the inverse only for a rotation of unit length.
    return Quaternionf(-rotation->x, -rotation->y, -rotation->z, rotation->w);
}
Quaternionf FromEulerRad(Vector3f* euler)
{
    // Keeps the angles as they arrive, so a test can check the conversion to radians, and returns
    // a prepared result without computing one.
    Fake().eulerRadians = *euler;
    return Fake().eulerResult;
}

void RegisterOnce()
{
    // The local static makes the registration run once, however often Reset is called. Tests vary
    // the state behind the functions, never the functions.
    static const bool s_Registered = [] {
        RegisterInternalCall("ZelvoEngine.Object::CompareBaseObjectsInternal", &CompareBaseObjectsInternal);
        RegisterInternalCall("ZelvoEngine.Object::Internal_CloneSingle", &CloneSingle);
        RegisterInternalCall("ZelvoEngine.Object::Destroy", &Destroy);
        RegisterInternalCall("ZelvoEngine.Object::FindObjectsOfType", &FindObjectsOfType);
        RegisterInternalCall("ZelvoEngine.Transform::INTERNAL_get_position", &GetPosition);
        RegisterInternalCall("ZelvoEngine.Transform::INTERNAL_set_position", &SetPosition);
        RegisterInternalCall("ZelvoEngine.Transform::INTERNAL_get_rotation", &GetRotation);
        RegisterInternalCall("ZelvoEngine.Transform::INTERNAL_set_rotation", &SetRotation);
        RegisterInternalCall("ZelvoEngine.Transform::INTERNAL_get_localRotation", &GetLocalRotation);
        RegisterInternalCall("ZelvoEngine.Transform::INTERNAL_set_localRotation", &SetLocalRotation);
        RegisterInternalCall("ZelvoEngine.Transform::INTERNAL_CALL_TransformDirection", &TransformDirection);
        RegisterInternalCall("ZelvoEngine.Transform::INTERNAL_CALL_RotateAroundInternal", &RotateAroundInternal);
        RegisterInternalCall("ZelvoEngine.Transform::get_parentInternal", &GetParentInternal);
        RegisterInternalCall("ZelvoEngine.Transform::set_parentInternal", &SetParentInternal);
        RegisterInternalCall("ZelvoEngine.Transform::SetParent", &SetParent);
        RegisterInternalCall("ZelvoEngine.Transform::get_childCount", &GetChildCount);
        RegisterInternalCall("ZelvoEngine.Transform::GetChild", &GetChild);
        RegisterInternalCall("ZelvoEngine.Component::InternalGetGameObject", &InternalGetGameObject);
        RegisterInternalCall("ZelvoEngine.Component::GetComponent", &ComponentGetComponent);
        RegisterInternalCall("ZelvoEngine.Component::SendMessageUpwards", &ComponentSendMessageUpwards);
        RegisterInternalCall("ZelvoEngine.GameObject::get_activeInHierarchy", &GetActiveInHierarchy);
        RegisterInternalCall("ZelvoEngine.GameObject::GetComponent", &GetComponent);
        RegisterInternalCall("ZelvoEngine.GameObject::get_transform", &GetTransform);
        RegisterInternalCall("ZelvoEngine.GameObject::Internal_CreateGameObject", &CreateGameObject);
        RegisterInternalCall("ZelvoEngine.GameObject::GetComponentsInternal", &GetComponentsInternal);
        RegisterInternalCall("ZelvoEngine.GameObject::Internal_AddComponentWithType", &AddComponentWithType);
        RegisterInternalCall("ZelvoEngine.GameObject::SendMessage", &SendMessage);
        RegisterInternalCall("ZelvoEngine.Quaternion::INTERNAL_CALL_Inverse", &Inverse);
        RegisterInternalCall("ZelvoEngine.Quaternion::INTERNAL_CALL_Internal_FromEulerRad", &FromEulerRad);
        return true;
    }();
    (void)s_Registered;
}
}  // namespace

State& Fake()
{
    // Built on first use, so it exists whichever test or function asks for it first.
    static State s_State;
    return s_State;
}

void Reset()
{
    RegisterOnce();
    SetDebugLogSink(&DebugLog);
    // Drops the objects, maps, hook and recorded calls of the previous test. The id counter starts
    // over too, so a proxy kept from before could share its id with a new object.
    Fake() = State();
}

// Makes a game object with its transform, linked both ways through their separate ids. An inactive
// one is still alive and just missing from the active set.
managed::Ref<ZelvoEngine::GameObject> NewGameObject(bool active)
{
    managed::Ref<ZelvoEngine::GameObject> gameObject = NewProxy<ZelvoEngine::GameObject>();
    managed::Ref<ZelvoEngine::Transform> transform = NewProxy<ZelvoEngine::Transform>();
    Fake().transformOf[gameObject->instanceId] = transform;
    Fake().gameObjectOf[transform->instanceId] = gameObject;
    if (active)
        Fake().activeInHierarchy.insert(gameObject->instanceId);
    return gameObject;
}

// Links the transforms of two objects made by NewGameObject; one without an entry in transformOf
// cannot be used. Both directions are written because GetChild reads the children list and
// GetParentInternal the parent map. The child goes to the end of the list, so the order of calls
// sets the indexes.
void AddChild(ZelvoEngine::GameObject& parent, ZelvoEngine::GameObject& child)
{
    managed::Ref<ZelvoEngine::Transform> parentTransform = Fake().transformOf[parent.instanceId];
    managed::Ref<ZelvoEngine::Transform> childTransform = Fake().transformOf[child.instanceId];
    Fake().childrenOf[parentTransform->instanceId].push_back(childTransform);
    Fake().parentOf[childTransform->instanceId] = parentTransform;
}
}  // namespace fakeengine
