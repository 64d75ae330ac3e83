#pragma once
// The handful of types every scripting glue header shares. The glue speaks the managed runtime's
// own types (managed::Class, managed::Field, ...); engine core code that must stay ignorant of the
// runtime holds wrappers and classes as the opaque ScriptingObject / ScriptingClass instead.
#include <cstdint>

namespace managed
{
class Object;
class Class;
class Image;
class String;
class ArrayBase;
class Exception;
class Domain;
class Thread;
struct Field;
struct Method;
struct Type;
}  // namespace managed

struct ScriptingObject;
struct ScriptingClass;

// A method as the bridge passes it around: the runtime method plus one byte that travels with it
// into invocations (unused by this runtime). A failed lookup gives the null reference (null, 0).
struct ScriptingMethodRef
{
    const managed::Method* method = nullptr;
    uint8_t extra = 0;

    bool IsNull() const { return method == nullptr; }
    explicit operator bool() const { return method != nullptr; }
    bool operator==(const ScriptingMethodRef& other) const = default;
};

// Between the engine core's opaque handles and the runtime's types (same objects, same addresses).
inline managed::Object* ToManagedObject(ScriptingObject* object) { return reinterpret_cast<managed::Object*>(object); }
inline ScriptingObject* ToScriptingObject(managed::Object* object) { return reinterpret_cast<ScriptingObject*>(object); }
inline managed::Class* ToManagedClass(ScriptingClass* klass) { return reinterpret_cast<managed::Class*>(klass); }
inline ScriptingClass* ToScriptingClass(managed::Class* klass) { return reinterpret_cast<ScriptingClass*>(klass); }

// ECMA-335 element type codes as the runtime reports them (managed::TypeCode, as plain integers).
enum ScriptingTypeCode
{
    kScriptingTypeBoolean = 2,
    kScriptingTypeChar = 3,
    kScriptingTypeI1 = 4,
    kScriptingTypeU1 = 5,
    kScriptingTypeI2 = 6,
    kScriptingTypeU2 = 7,
    kScriptingTypeI4 = 8,
    kScriptingTypeU4 = 9,
    kScriptingTypeI8 = 10,
    kScriptingTypeU8 = 11,
    kScriptingTypeR4 = 12,
    kScriptingTypeR8 = 13,
    kScriptingTypeString = 14,
    kScriptingTypeValueType = 17,
    kScriptingTypeClass = 18,
    kScriptingTypeGenericInstance = 21,
    kScriptingTypeObject = 28,
    kScriptingTypeSzArray = 29,
};
