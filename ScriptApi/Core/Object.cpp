/*
 * Carries the basic operations on engine objects, such as naming, cloning, finding, destroying and
 * comparing, from script code to the engine. The methods unwrap references, convert values to
 * engine types and cast the untyped results. The operators, Equals and IsAliveForScript all meet
 * in CompareBaseObjects, so the engine decides when two proxies are equal and when one counts as
 * null. HasSameScriptIdentity stands apart and compares instance ids without an engine call. The
 * array from a type search passes through ToObjectArray, which copies it into a typed one.
 */
#include "ScriptApi/Core/Object.h"

#include <cstring>

#include "Runtime/Mono/InternalCalls.h"
#include "ScriptApi/Math/EngineValues.h"

namespace
{
using ObjectObjectResult = managed::Ref<managed::Object>;

const InternalCall<bool(managed::Object*, managed::Object*)> s_ObjectCompareBaseObjectsInternal(
    "ZelvoEngine.Object::CompareBaseObjectsInternal(ZelvoEngine.Object,ZelvoEngine.Object)");
const InternalCall<ObjectObjectResult(managed::Object*)> s_ObjectCloneSingle("ZelvoEngine.Object::Internal_CloneSingle(ZelvoEngine.Object)");
// Position and rotation are passed by address, matching the & in the managed signature, so the
// values must stay alive until the call returns.
const InternalCall<ObjectObjectResult(managed::Object*, Vector3f*, Quaternionf*)> s_ObjectInstantiateSingle(
    "ZelvoEngine.Object::INTERNAL_CALL_Internal_InstantiateSingle(ZelvoEngine.Object,ZelvoEngine.Vector3&,"
    "ZelvoEngine.Quaternion&)");
const InternalCall<void(managed::Object*, float)> s_ObjectDestroy("ZelvoEngine.Object::Destroy(ZelvoEngine.Object,System.Single)");
const InternalCall<void(managed::Object*, bool)> s_ObjectDestroyImmediate(
    "ZelvoEngine.Object::DestroyImmediate(ZelvoEngine.Object,System.Boolean)");
// The element class is known only at run time, hence ArrayBase; ToObjectArray checks it and makes
// the typed copy.
const InternalCall<managed::Ref<managed::ArrayBase>(managed::Object*)> s_ObjectFindObjectsOfType(
    "ZelvoEngine.Object::FindObjectsOfType(System.Type)");
const InternalCall<managed::Ref<managed::String>(managed::Object*)> s_ObjectGetName("ZelvoEngine.Object::get_name()");
const InternalCall<void(managed::Object*, managed::String*)> s_ObjectSetName("ZelvoEngine.Object::set_name(System.String)");
const InternalCall<void(managed::Object*)> s_ObjectDontDestroyOnLoad("ZelvoEngine.Object::DontDestroyOnLoad(ZelvoEngine.Object)");
const InternalCall<int32_t(managed::Object*)> s_ObjectGetHideFlags("ZelvoEngine.Object::get_hideFlags()");
const InternalCall<void(managed::Object*, int32_t)> s_ObjectSetHideFlags("ZelvoEngine.Object::set_hideFlags(ZelvoEngine.HideFlags)");
const InternalCall<managed::Ref<managed::String>(managed::Object*)> s_ObjectToString("ZelvoEngine.Object::ToString()");

constexpr const char* kCloneOfNull = "The Object you want to instantiate is null.";
constexpr const char* kInstantiateOfNull = "The Object you want to instantiate (at a position and rotation) is null.";

using ObjectInstantiateAt = managed::Ref<ZelvoEngine::Object> (*)(managed::Object*, ZelvoEngine::Vector3, ZelvoEngine::Quaternion);
using ObjectInstantiateCopy = managed::Ref<ZelvoEngine::Object> (*)(managed::Object*);
using ObjectFindAll = managed::Ref<managed::Array<managed::Ref<ZelvoEngine::Object>>> (*)(managed::Object*);
using ObjectFindFirst = managed::Ref<ZelvoEngine::Object> (*)(managed::Object*);
}  // namespace

MANAGED_REGISTER(ZelvoEngine::Object, ZelvoEngine::kEngineImage, "ZelvoEngine", "Object")
{
    MANAGED_FIELD(instanceId).Private();
    MANAGED_FIELD(cachedPtr).Private();
    MANAGED_METHOD(GetInstanceID);
    MANAGED_METHOD(CompareBaseObjectsInternal);
    MANAGED_METHOD(op_Implicit);
    MANAGED_METHOD(op_Equality);
    MANAGED_METHOD(op_Inequality);
    MANAGED_METHOD(get_name);
    MANAGED_METHOD(set_name);
    MANAGED_METHOD(get_hideFlags);
    MANAGED_METHOD(set_hideFlags);
    MANAGED_METHOD(Internal_CloneSingle);
    MANAGED_METHOD(Internal_InstantiateSingle);
    // Instantiate is static, so the aliases that pick its overloads are plain function pointers,
    // not member pointers.
    MANAGED_METHOD_OVERLOAD(Instantiate, ObjectInstantiateAt);
    MANAGED_METHOD_OVERLOAD(Instantiate, ObjectInstantiateCopy);
    MANAGED_METHOD(Destroy);
    MANAGED_METHOD(DestroyImmediate);
    MANAGED_METHOD(DontDestroyOnLoad);
    MANAGED_METHOD_OVERLOAD(FindObjectsOfType, ObjectFindAll);
    MANAGED_METHOD_OVERLOAD(FindObjectOfType, ObjectFindFirst);
}

namespace ZelvoEngine
{
bool Object::CompareBaseObjectsInternal(managed::Object* lhs, managed::Object* rhs)
{
    return s_ObjectCompareBaseObjectsInternal(lhs, rhs);
}

// The engine call takes non-const pointers. Casting const away here lets const methods such as
// IsAliveForScript use the comparison.
bool Object::CompareBaseObjects(const Object* lhs, const Object* rhs)
{
    return s_ObjectCompareBaseObjectsInternal(const_cast<Object*>(lhs), const_cast<Object*>(rhs));
}

// Static, and exists is never dereferenced here, so a null pointer is a valid argument; it is
// simply compared with null.
bool Object::op_Implicit(Object* exists) { return !CompareBaseObjects(exists, nullptr); }
bool Object::op_Equality(Object* x, Object* y) { return CompareBaseObjects(x, y); }
bool Object::op_Inequality(Object* x, Object* y) { return !CompareBaseObjects(x, y); }

bool Object::Equals(managed::Object* other)
{
    // The cast gives null for an object of another class, so the comparison then asks whether this
    // object itself counts as null.
    return CompareBaseObjects(this, dynamic_cast<Object*>(other));
}

// A proxy can exist in memory while the engine treats it as null, so the pointer alone does not
// settle this. Each test costs an engine call.
bool Object::IsAliveForScript() const
{
    return !CompareBaseObjects(this, nullptr);
}

bool Object::HasSameScriptIdentity(const managed::Object& other) const
{
    const auto* proxy = dynamic_cast<const Object*>(&other);
    // Two separate proxies that both hold instanceId 42 match. The engine is not asked, so whether
    // either counts as null has no effect.
    return proxy != nullptr && proxy->instanceId == instanceId;
}

managed::Ref<managed::String> Object::get_name() { return s_ObjectGetName(this); }
void Object::set_name(managed::Ref<managed::String> value) { s_ObjectSetName(this, value.Get()); }
HideFlags Object::get_hideFlags() { return static_cast<HideFlags>(s_ObjectGetHideFlags(this)); }
// Flags travel as their integer sum: HiddenInHierarchy with NotSaved is 1 + 4 = 5.
void Object::set_hideFlags(HideFlags value) { s_ObjectSetHideFlags(this, static_cast<int32_t>(value)); }
managed::Ref<managed::String> Object::ToString() { return s_ObjectToString(this); }

managed::Ref<Object> Object::Internal_CloneSingle(managed::Object* source)
{
    return managed::Cast<Object>(s_ObjectCloneSingle(source));
}

managed::Ref<Object> Object::Internal_InstantiateSingle(managed::Object* source, Vector3 position, Quaternion rotation)
{
    // Named locals give the converted values addresses that stay valid throughout the engine call.
    Vector3f enginePosition = ToEngine(position);
    Quaternionf engineRotation = ToEngine(rotation);
    return managed::Cast<Object>(s_ObjectInstantiateSingle(source, &enginePosition, &engineRotation));
}

managed::Ref<Object> Object::Instantiate(managed::Object* source, Vector3 position, Quaternion rotation)
{
    // The check comes before the engine call, so a null source raises ArgumentException with the
    // text for this overload.
    CheckNullArgument(source, kInstantiateOfNull);
    return Internal_InstantiateSingle(source, position, rotation);
}

managed::Ref<Object> Object::Instantiate(managed::Object* source)
{
    CheckNullArgument(source, kCloneOfNull);
    return Internal_CloneSingle(source);
}

// Tests the bare pointer only. A proxy that exists but counts as null for the engine passes this
// check and goes on to the engine.
void Object::CheckNullArgument(managed::Object* arg, const char* message)
{
    if (arg == nullptr)
        managed::Throw<managed::ArgumentException>(message);
}

void Object::Destroy(managed::Object* obj, float t) { s_ObjectDestroy(obj, t); }
void Object::DestroyImmediate(managed::Object* obj, bool allowDestroyingAssets) { s_ObjectDestroyImmediate(obj, allowDestroyingAssets); }
void Object::DontDestroyOnLoad(managed::Object* target) { s_ObjectDontDestroyOnLoad(target); }

managed::Ref<managed::Array<managed::Ref<Object>>> Object::FindObjectsOfType(managed::Object* type)
{
    return ToObjectArray(s_ObjectFindObjectsOfType(type));
}

// Runs the full search and takes slot 0, so the cost grows with the number of matches: with three,
// all three are copied and one is returned. A null or empty array gives an empty reference, and
// the engine's order decides which object is first.
managed::Ref<Object> Object::FindObjectOfType(managed::Object* type)
{
    managed::Ref<managed::Array<managed::Ref<Object>>> found = FindObjectsOfType(type);
    if (found.IsNull() || found->GetLength() == 0)
        return {};
    return found->Data()[0];
}

// The result is a new array, so replacing its slots leaves the source array unchanged. A null
// source gives a null result.
managed::Ref<managed::Array<managed::Ref<Object>>> ToObjectArray(const managed::Ref<managed::ArrayBase>& array)
{
    if (array.IsNull())
        return {};
    // Slots of a value type hold the values themselves, not pointers. An int32_t array has 4-byte
    // slots, so reading 8-byte pointers from it would run into the next slot; this check must stay
    // ahead of the loop.
    if (array->GetElementClass()->IsValueType())
        managed::ThrowInvalidCast(array.Get(), managed::Array<managed::Ref<Object>>::StaticClass());
    // Every object array holds one object pointer per slot, whatever its element class.
    auto objects = managed::Array<managed::Ref<Object>>::New(array->GetLength());
    for (int32_t i = 0; i < array->GetLength(); ++i)
    {
        managed::Object* element = nullptr;
        // Copies the pointer's bytes out of the slot, since the array's element type is not known
        // to the compiler here.
        std::memcpy(&element, array->GetElementAddress(i), sizeof(element));
        // The cast is made for each element, so an array declared with a wider element class, such
        // as managed::Object, can still be converted when its elements are engine objects.
        objects->Data()[i] = managed::Cast<Object>(managed::Ref<managed::Object>(element));
    }
    return objects;
}
}  // namespace ZelvoEngine

// Compiles all members of this list type here, so files that declare it as an extern template can
// link to this one copy.
template class managed::List<managed::Ref<ZelvoEngine::Object>>;
