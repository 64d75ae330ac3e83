#pragma once
// Class metadata: the registered description of a script-level class.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Managed/Field.h"
#include "Platform/Managed/Method.h"
#include "Platform/Managed/Ref.h"
#include "Platform/Managed/Type.h"

namespace managed {

class ArrayBase;
class Image;

// Class attribute bits of the runtime's metadata (the ones the engine reads).
enum ClassAttributes : uint32_t {
    kClassInterface = 0x0020,
    kClassAbstract = 0x0080,
    kClassSealed = 0x0100,
    kClassSerializable = 0x2000,
};

// What one registered member occupies of an instance (for the registration checks): offsets
// from the start of the object, or of the value for value types.
struct StorageRange {
    enum Kind : uint8_t { kField, kNativeField, kInterface };
    uint32_t offset;
    uint32_t size;
    uint32_t alignment;
    const char* name;
    Kind kind;
    bool holdsReference;  // a native field that is a counted reference
};

using ClassFunction = Class* (*)();
using ObjectFactory = Ref<Object> (*)();                 // a new instance; no script constructor runs
using ObjectConstructor = void (*)(Object* object);     // the script-level parameterless constructor
using BoxFactory = Ref<Object> (*)(const void* value);  // a boxed copy of a value
using ArrayFactory = Ref<ArrayBase> (*)(Class* arrayClass, int32_t length);

class Class {
public:
    Class(Image* image, const char* nameSpace, const char* name, Class* parent, TypeCode code);
    Class(const Class&) = delete;
    Class& operator=(const Class&) = delete;

    const char* GetName() const { return m_Name.c_str(); }
    const char* GetNamespace() const { return m_Namespace.c_str(); }
    std::string GetFullName() const;  // namespace, a point and name; the name alone without namespace
    Image* GetImage() const { return m_Image; }
    Class* GetParent() const { return m_Parent; }
    const Type& GetType() const { return m_Type; }

    uint32_t GetFlags() const { return m_Flags; }
    bool IsInterface() const { return (m_Flags & kClassInterface) != 0; }
    bool IsAbstract() const { return (m_Flags & kClassAbstract) != 0; }
    bool IsValueType() const { return m_IsValueType; }
    bool IsEnum() const { return m_EnumBaseType != nullptr; }
    bool IsArray() const { return m_Type.code == TypeCode::SzArray; }
    bool IsGenericInstance() const { return m_Type.code == TypeCode::GenericInstance; }

    // A class counts as its own subclass; implemented interfaces count too.
    bool IsSubclassOf(const Class* other) const;
    // Whether the class or one of its bases declares the interface (or one that extends it).
    bool Implements(const Class* interfaceClass) const;
    const std::vector<Class*>& GetInterfaces() const { return m_Interfaces; }
    // The method that runs for an interface method on instances of this class: the class's own
    // registered implementation (nearest in the hierarchy, same name and parameter types), or the
    // interface's method, whose invoker reaches the C++ override. Null when the class does not
    // implement the interface.
    const Method* FindInterfaceImplementation(const Method* interfaceMethod) const;

    // Generic instances (List<int32_t>, SingletonBehaviour<GameManager>): the type arguments.
    std::vector<Class*> GetGenericArguments() const;
    // Whether the class is an instance of a class template (value type templates included).
    bool IsTemplateInstance() const { return !m_GenericArguments.empty() || !m_GenericArgumentClasses.empty(); }

    // Declared members, in declaration order (static fields included).
    const std::vector<Field*>& GetFields() const { return m_Fields; }
    const std::vector<Method*>& GetMethods() const { return m_Methods; }
    const Field* FindField(std::string_view name) const;
    // First method of that name (and parameter count unless -1), declared here or in a base.
    const Method* FindMethod(std::string_view name, int parameterCount = -1) const;

    bool HasAttribute(const Class* attributeClass) const;
    const std::vector<Ref<Object>>& GetCustomAttributes() const { return m_CustomAttributes; }

    Class* GetElementClass() const { return m_ElementClass; }  // arrays: the element; enums: the underlying type
    const Type* GetEnumBaseType() const { return m_EnumBaseType; }
    uint32_t GetInstanceSize() const { return m_InstanceSize; }
    uint32_t GetAlignment() const { return m_Alignment; }
    // Alignment of a value of this type where it is stored inline.
    uint32_t GetValueAlignment() const { return m_IsValueType ? m_Alignment : alignof(void*); }
    bool HasFinalizer() const { return m_HasFinalizer; }
    bool HasHiddenReferences() const { return m_HasHiddenReferences; }
    // Where the registration block is (a source path); empty for classes made on first use.
    const char* GetRegistrationSource() const { return m_RegistrationSource; }
    const std::vector<StorageRange>& GetStorage() const { return m_Storage; }
    // Engine-called methods the class declares in C++ (see ClassBuilder).
    const std::vector<const char*>& GetDeclaredEngineMethods() const { return m_DeclaredEngineMethods; }
    bool HasRegisteredMembers() const { return m_HasRegisteredMembers; }
    // Size of a value of this type where it is stored inline: the value for value types, a reference otherwise.
    uint32_t GetValueSize() const { return m_IsValueType ? m_InstanceSize : sizeof(void*); }
    // The class of one-dimensional arrays of this class.
    Class* GetArrayClass();

    // Creation. CreateInstance gives a new object without running the script-level constructor
    // (a boxed zero for value types; null for abstract classes and interfaces).
    Ref<Object> CreateInstance() const;
    bool HasDefaultConstructor() const { return m_Constructor != nullptr; }
    void RunDefaultConstructor(Object* object) const;  // may throw ManagedException
    Ref<Object> Box(const void* value) const;
    static void* Unbox(Object* boxed);
    Ref<ArrayBase> CreateArray(int32_t length);  // on an array class

    // The System.Type object of this class; lives as long as the class. Once made it is read
    // without the lock, inline: script code asks for it on every GetComponent<T>().
    Object* GetSystemType() {
        if (Object* made = m_SystemTypeMade.load(std::memory_order_acquire)) [[likely]] return made;
        return MakeSystemType();
    }
    static Class* FromSystemType(Object* type);

    // Offsets of every counted reference an instance holds, inherited ones and those inside
    // embedded value types included (for value types: from the value's start).
    const std::vector<uint32_t>& GetReferenceOffsets();
    // Whether instances can never be part of a reference cycle.
    bool IsAcyclic();

    // --- Filled in by the registration templates (ClassBuilder) ---
    void SetParent(Class* parent);
    void AddFlags(uint32_t flags) { m_Flags |= flags; }
    void SetValueType(uint32_t size, uint32_t alignment) {
        m_IsValueType = true;
        m_InstanceSize = size;
        m_Alignment = alignment;
    }
    void SetInstanceSize(uint32_t size, uint32_t alignment) {
        m_InstanceSize = size;
        m_Alignment = alignment;
    }
    void SetHasFinalizer() { m_HasFinalizer = true; }
    void SetRegistrationSource(const char* source) { m_RegistrationSource = source; }
    void SetHasRegisteredMembers() { m_HasRegisteredMembers = true; }
    void AddStorage(StorageRange range) { m_Storage.push_back(range); }
    void SetDeclaredEngineMethods(std::vector<const char*> names) { m_DeclaredEngineMethods = std::move(names); }
    void SetGenericArguments(std::vector<ClassFunction> arguments) { m_GenericArguments = std::move(arguments); }
    // For instances made at run time (reflection's MakeGenericType).
    void SetGenericArgumentClasses(std::vector<Class*> arguments) { m_GenericArgumentClasses = std::move(arguments); }
    void SetEnumBaseType(const Type* type);
    void SetElementClass(Class* element) { m_ElementClass = element; }
    void SetFactories(ObjectFactory create, BoxFactory box, ArrayFactory arrays);
    void SetConstructor(ObjectConstructor constructor) { m_Constructor = constructor; }
    void SetHiddenReferences() { m_HasHiddenReferences = true; }
    void SetArrayFactory(ArrayFactory factory) { m_ArrayFactory = factory; }
    Field& AddField(Field field);
    Method& AddMethod(Method method);
    void AddInterface(Class* interfaceClass);
    void AddCustomAttribute(Ref<Object> attribute) { m_CustomAttributes.push_back(std::move(attribute)); }

private:
    Object* MakeSystemType();
    void ComputeReferenceOffsets();
    bool WalksToSubclassOf(const Class* other) const;

    Image* m_Image;
    std::string m_Namespace;
    std::string m_Name;
    Class* m_Parent;
    Type m_Type;
    uint32_t m_Flags = 0;
    bool m_IsValueType = false;
    bool m_HasHiddenReferences = false;
    bool m_HasFinalizer = false;
    bool m_HasRegisteredMembers = false;
    uint32_t m_InstanceSize = 0;
    uint32_t m_Alignment = alignof(void*);
    const char* m_RegistrationSource = "";
    std::vector<StorageRange> m_Storage;
    std::vector<const char*> m_DeclaredEngineMethods;
    std::vector<ClassFunction> m_GenericArguments;
    std::vector<Class*> m_GenericArgumentClasses;
    const Type* m_EnumBaseType = nullptr;
    Class* m_ElementClass = nullptr;
    std::vector<Class*> m_Interfaces;
    std::vector<Field*> m_Fields;
    std::vector<Method*> m_Methods;
    std::vector<Ref<Object>> m_CustomAttributes;

    ObjectFactory m_Create = nullptr;
    ObjectConstructor m_Constructor = nullptr;
    BoxFactory m_Box = nullptr;
    ArrayFactory m_ArrayFactory = nullptr;  // makes arrays whose elements are of this class

    std::once_flag m_ReferenceOffsetsOnce;
    std::atomic<int8_t> m_Acyclic{-1};  // -1 not yet known
    std::vector<uint32_t> m_ReferenceOffsets;
    Class* m_ArrayClass = nullptr;
    Ref<Object> m_SystemType;
    std::atomic<Object*> m_SystemTypeMade{nullptr};  // m_SystemType once made, read without the lock
};

}  // namespace managed
