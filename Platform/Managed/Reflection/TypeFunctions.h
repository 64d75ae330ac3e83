#pragma once
// System.Type's reflection members and lookups by name, registered on System.Type; the C++
// forms take the System.Type object (ClassOf<T>()->GetSystemType(), or what GetType returned).
#include <cstdint>
#include <string_view>
#include <vector>

#include "Platform/Managed/Reflection/MemberInfo.h"

namespace managed {

class Image;

enum class BindingFlags : int32_t {
    Default = 0,
    IgnoreCase = 1,
    DeclaredOnly = 2,
    Instance = 4,
    Static = 8,
    Public = 16,
    NonPublic = 32,
    InvokeMethod = 256,
};
MANAGED_ENUM_DECL(BindingFlags)
constexpr BindingFlags operator|(BindingFlags a, BindingFlags b) {
    return static_cast<BindingFlags>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr BindingFlags kDefaultLookup = BindingFlags::Public | BindingFlags::Instance | BindingFlags::Static;

// A class by its full name ("Namespace.Name", or "Name" without a namespace): in `image` first
// when one is given, then in the class library, then in every other image. Null when none has it.
Class* FindClassByName(std::string_view fullName, Image* image = nullptr);
// System.Type.GetType(name): the System.Type object, or null; never throws. The name is
// namespace-qualified, or assembly-qualified ("Namespace.Name, Assembly[, Version=...]"), which
// looks only in that assembly's image ("Assembly" or "Assembly.dll").
Object* GetTypeByName(const Ref<String>& fullName);
// An image's display name: its name without ".dll", then ", Version=0.0.0.0, Culture=neutral,
// PublicKeyToken=null".
std::string GetAssemblyDisplayName(const Image* image);
// System.Type.AssemblyQualifiedName: the full name, ", " and the display name of its image.
Ref<String> GetAssemblyQualifiedName(Object* type);
// System.Type.IsPrimitive: bool, char, the integers, float, double and the pointer-sized integer.
bool IsPrimitive(Object* type);

// A field by name, declared on the class or inherited (private fields of base classes are not
// seen, as on the platform). Null when there is none.
Ref<FieldInfo> GetField(Object* type, const Ref<String>& name, BindingFlags flags = kDefaultLookup);
// The property whose get_Name / set_Name methods the class (or a base) registers; null if neither.
Ref<PropertyInfo> GetProperty(Object* type, const Ref<String>& name, BindingFlags flags = kDefaultLookup);
// A method by name; with parameter types (System.Type objects) only the exact signature.
Ref<MethodInfo> GetMethod(Object* type, const Ref<String>& name);
Ref<MethodInfo> GetMethod(Object* type, const Ref<String>& name, const Ref<Array<Ref<Object>>>& parameterTypes);
// The same with binding flags (Instance, Static, Public, NonPublic, DeclaredOnly): a private
// method only of the class itself, not of its bases. No binder or modifiers: pass null.
Ref<MethodInfo> GetMethod(Object* type, const Ref<String>& name, BindingFlags flags, Object* binder,
                          const Ref<Array<Ref<Object>>>& parameterTypes, Object* modifiers);
// The public constructors: the parameterless one, for classes that can be created, then those
// registered with parameters (ClassBuilder::Constructor).
Ref<Array<Ref<ConstructorInfo>>> GetConstructors(Object* type);
// The constructor of exactly these parameter types, or null.
Ref<ConstructorInfo> GetConstructor(Object* type, const Ref<Array<Ref<Object>>>& parameterTypes);
Ref<String> GetTypeName(Object* type);
Ref<String> GetTypeFullName(Object* type);
bool IsValueType(Object* type);
bool IsAssignableFrom(Object* type, Object* other);
// The System.Type of the class's parent; null for System.Object and interfaces.
Object* GetBaseType(Object* type);
// The attributes of attributeType's class (or derived ones) attached to the class, in registration
// order; with inherit, then those of its bases, nearest first.
Ref<Array<Ref<Object>>> GetCustomAttributes(Object* type, Object* attributeType, bool inherit);

// System.Type.InvokeMember for methods: calls the method `name` (searched through the bases unless
// DeclaredOnly) whose parameters take `args` (null for none), on `target` for instance methods.
// Flags need InvokeMethod and select static or instance methods; registered methods count as
// public. No binder, modifiers, culture or named parameters are supported: pass null.
// MissingMethodException when no method fits; what the method throws arrives wrapped in
// TargetInvocationException.
Ref<Object> InvokeMember(Object* type, const Ref<String>& name, BindingFlags flags, Object* binder, Object* target,
                         const Ref<Array<Ref<Object>>>& args, Object* modifiers = nullptr, Object* culture = nullptr,
                         Object* namedParameters = nullptr);

// System.Activator.CreateInstance: a new object with its script-level constructor run;
// MissingMethodException for abstract classes and interfaces.
Ref<Object> CreateInstance(Object* type);

// Registers the reflection classes and System.Type's members.
// Registers the reflection part of the class library and returns its classes; the first call
// does the work.
const std::vector<Class*>& RegisterReflectionLibrary();

}  // namespace managed
