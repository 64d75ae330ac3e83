#pragma once
// ZelvoEngine.Object: the script-level proxy of an engine object. Right after the object header it
// holds the engine object's instance ID and the cached native pointer; only the engine writes them.
// A proxy whose engine object is gone counts as null for script code (`if (ref)`, == and !=):
// every comparison follows the engine's CompareBaseObjectsInternal.
#include <cstdint>

#include "Platform/Managed/Managed.h"
#include "ScriptApi/Core/HideFlags.h"
#include "ScriptApi/Math/Quaternion.h"
#include "ScriptApi/Math/Vector3.h"

namespace ZelvoEngine
{
inline constexpr const char* kEngineImage = "ZelvoEngine.dll";

class Object : public managed::Object
{
    MANAGED_CLASS(Object, managed::Object)
public:
    int32_t instanceId = 0;
    void* cachedPtr = nullptr;

    // No engine call: works on gone objects too.
    int32_t GetInstanceID() const { return instanceId; }
    int32_t GetHashCode() override { return instanceId; }
    // A non-engine object counts as null.
    bool Equals(managed::Object* other) override;

    static bool CompareBaseObjectsInternal(managed::Object* lhs, managed::Object* rhs);
    static bool CompareBaseObjects(const Object* lhs, const Object* rhs);
    static bool op_Implicit(Object* exists);
    static bool op_Equality(Object* x, Object* y);
    static bool op_Inequality(Object* x, Object* y);

    bool IsAliveForScript() const override;
    bool HasSameScriptIdentity(const managed::Object& other) const override;

    managed::Ref<managed::String> get_name();
    void set_name(managed::Ref<managed::String> value);
    HideFlags get_hideFlags();
    void set_hideFlags(HideFlags value);
    // "name (Class)"; the engine's "null" for a gone object.
    managed::Ref<managed::String> ToString() override;

    static managed::Ref<Object> Internal_CloneSingle(managed::Object* source);
    static managed::Ref<Object> Internal_InstantiateSingle(managed::Object* source, Vector3 position, Quaternion rotation);
    // ArgumentException for a null reference, before the engine is asked; a gone source is the
    // engine's NullReferenceException.
    static managed::Ref<Object> Instantiate(managed::Object* source, Vector3 position, Quaternion rotation);
    static managed::Ref<Object> Instantiate(managed::Object* source);
    static void CheckNullArgument(managed::Object* arg, const char* message);

    // Null and gone objects are ignored.
    static void Destroy(managed::Object* obj, float t = 0);
    static void DestroyImmediate(managed::Object* obj, bool allowDestroyingAssets = false);
    static void DontDestroyOnLoad(managed::Object* target);

    // `type` is a System.Type.
    static managed::Ref<managed::Array<managed::Ref<Object>>> FindObjectsOfType(managed::Object* type);
    static managed::Ref<Object> FindObjectOfType(managed::Object* type);

    template <class T>
    static managed::Ref<T> FindObjectOfType()
    {
        return managed::Cast<T>(FindObjectOfType(managed::ClassOf<T>()->GetSystemType()));
    }
    template <class T>
    static managed::Ref<managed::Array<managed::Ref<T>>> FindObjectsOfType()
    {
        return CastObjectArray<T>(FindObjectsOfType(managed::ClassOf<T>()->GetSystemType()));
    }
    // Null for null; else a new T array, every element strictly cast, in order.
    template <class T>
    static managed::Ref<managed::Array<managed::Ref<T>>> CastObjectArray(
        const managed::Ref<managed::Array<managed::Ref<Object>>>& raw)
    {
        if (raw.IsNull())
            return {};
        auto cast = managed::Array<managed::Ref<T>>::New(raw->GetLength());
        for (int32_t i = 0; i < raw->GetLength(); ++i)
            cast->Data()[i] = managed::Cast<T>(raw->Data()[i]);
        return cast;
    }
};

// An object array the engine made (of any element class) as an Object array; null stays null.
managed::Ref<managed::Array<managed::Ref<Object>>> ToObjectArray(const managed::Ref<managed::ArrayBase>& array);

// The strict cast of a whole array to a T array: InvalidCastException unless its element class is
// T or derives from it.
template <class T>
managed::Ref<managed::Array<managed::Ref<T>>> CastArray(const managed::Ref<managed::ArrayBase>& array)
{
    if (array.IsNull())
        return {};
    if (!array->GetElementClass()->IsSubclassOf(managed::ClassOf<T>()))
        managed::ThrowInvalidCast(array.Get(), managed::Array<managed::Ref<T>>::StaticClass());
    return Object::CastObjectArray<T>(ToObjectArray(array));
}
}  // namespace ZelvoEngine

// Compiled once, in Object.cpp: nearly every script names it.
extern template class managed::List<managed::Ref<ZelvoEngine::Object>>;
