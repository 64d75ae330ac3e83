#pragma once
// Registration of script-level classes: the class-side macros and the builder that the
// registration block in a class's .cpp fills. See Managed.h for the complete form.
#include <atomic>
#include <cstddef>
#include <type_traits>
#include <vector>

#include "Platform/Managed/Array.h"
#include "Platform/Managed/Class.h"
#include "Platform/Managed/Image.h"
#include "Platform/Managed/Invoker.h"
#include "Platform/Managed/TypeOf.h"

// Registering a deprecated member for script code exposes it, which is no use of it: the invokers
// generated for it do not warn (clang warns where they are instantiated, not where registered).
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wdeprecated-declarations"
#endif

namespace managed {

template <class T> class ClassBuilder;
class MethodBuilder;

namespace detail {
Class* ValueTypeBaseClass();
Class* EnumBaseClass();
void RegisterClassInImage(Class* klass, bool findableByName);
// Serialises class building; recursive so that a class may name itself or its derived classes.
// The outermost unlock runs the registration checks of the classes built meanwhile.
void LockClassBuilding();
void UnlockClassBuilding();
void QueueRegistrationCheck(Class* klass);
// A new class without parent and members (ClassBuilder::CreateShell).
Class* CreateClassShell(const char* imageName, const char* nameSpace, const char* name, TypeCode code);
// Adds a registered field at `rawOffset` of the C++ object; a value type's fields are reported as
// if boxed (after the object header). Out of line, as every class registers several.
Field& AddRegisteredField(Class* klass, const char* name, std::size_t rawOffset, const Type* type, std::size_t size,
                          std::size_t alignment, bool inManagedObject);
// Adds a registered method or constructor to the class being built. Out of line, so that each
// registration passes constants instead of building and destroying a Method in place.
using TypeListFunction = std::vector<const Type*> (*)();
using TypeFunction = const Type* (*)();
Method& AddRegisteredMethod(Class* klass, const char* name, TypeListFunction parameterTypes, TypeFunction returnType,
                            uint32_t flags, MethodInvoker invoker, VoidMethodInvoker voidInvoker);

// What registering the method F of class T passes, as constant data: a registration then
// generates no function of its own (MANAGED_METHOD).
struct RegisteredMethodEntry {
    TypeListFunction parameterTypes;
    TypeFunction returnType;
    uint32_t flags;
    MethodInvoker invoker;
    VoidMethodInvoker voidInvoker;
};
template <class T, auto F, class Traits = FunctionTraits<decltype(F)>>
inline constexpr RegisteredMethodEntry kRegisteredMethod = {
    Traits::ParameterTypes, Traits::ReturnType,
    // Interface methods are dispatched to the implementation.
    (Traits::kStatic ? static_cast<uint32_t>(kMethodStatic) : 0u) | (kIsManagedInterface<T> ? static_cast<uint32_t>(kMethodVirtual) : 0u),
    &Traits::template Invoke<F>, Traits::template kVoidInvoker<F>};
MethodBuilder AddRegisteredMethod(Class* klass, const char* name, const RegisteredMethodEntry& entry);

// What completing a registered class sets, as constant data (ClassBuilder::Complete): the class
// steps that need its C++ type are functions of their own, the rest runs once out of line.
struct ClassDescription {
    ClassFunction parent;  // null for the object root and interfaces
    uint32_t flags;
    bool valueType;
    uint32_t size;  // of an instance, or of the value; 0 for interfaces
    uint32_t alignment;
    ObjectFactory create;
    BoxFactory box;
    ArrayFactory arrays;
    ObjectConstructor constructor;
    bool hasFinalizer;
    TypeFunction enumBaseType;                                  // enums only
    void (*registerMembers)(Class* klass);                      // null when the type registers none
    void (*listDeclaredEngineMethods)(std::vector<const char*>& names);  // null when it has none
    std::vector<ClassFunction> (*genericArguments)();           // null unless a generic instance
};
void CompleteClass(Class* klass, const ClassDescription& description, bool findableByName, const char* source);

template <class T>
Ref<Object> CreateUnconstructed() {
    T* object = new T();
    InitializeObjectHeader(object, T::StaticClass());
    return Ref<Object>::Adopt(object);
}

template <class T>
Ref<Object> BoxValue(const void* value) {
    return Box<T>(*static_cast<const T*>(value));
}

template <class T>
Ref<Object> BoxDefault() {
    return Box<T>(T{});
}

template <class T>
void RunConstruct(Object* object) {
    static_cast<T*>(object)->Construct();
}

// Element storage of arrays of T: references for classes, the value itself otherwise.
template <class T>
using ArrayElement = std::conditional_t<kIsManagedObject<T>, Ref<T>, T>;

// Where the base B sits inside a D (the address is never dereferenced).
template <class D, class B>
uint32_t BaseOffset() {
    alignas(D) static unsigned char s_Layout[sizeof(D)];
    D* derived = reinterpret_cast<D*>(s_Layout);
    return static_cast<uint32_t>(reinterpret_cast<unsigned char*>(static_cast<B*>(derived)) - s_Layout);
}

// The type arguments of a class template instance (classes opt in with kManagedGenericArguments).
template <class T>
struct GenericArguments {
    static std::vector<ClassFunction> Get() { return {}; }
};
template <template <class...> class G, class... A>
struct GenericArguments<G<A...>> {
    static std::vector<ClassFunction> Get() { return {&ClassOf<A>...}; }
};

template <class T>
constexpr bool kHasFinalizer = kIsManagedObject<T> && !std::is_same_v<decltype(&T::Finalize), void (Object::*)()>;

template <class M> struct MemberPointerClass;
template <class M, class C> struct MemberPointerClass<M C::*> { using type = C; };
// Whether a member pointer names a member that C declares itself (not one it inherits).
template <class MemberPointer, class C>
constexpr bool kDeclaredIn = std::is_same_v<typename MemberPointerClass<MemberPointer>::type, C>;
}  // namespace detail

// Chained modifiers of one registered field.
class FieldBuilder {
public:
    explicit FieldBuilder(Field& field) : m_Field(field) {}
    FieldBuilder& Private() { return Access(kFieldPrivate); }
    FieldBuilder& Protected() { return Access(kFieldFamily); }
    FieldBuilder& NotSerialized() { m_Field.attributes |= kFieldNotSerialized; return *this; }
    FieldBuilder& ReadOnly() { m_Field.attributes |= kFieldInitOnly; return *this; }
    FieldBuilder& Attribute(Ref<Object> attribute) { m_Field.customAttributes.push_back(std::move(attribute)); return *this; }

private:
    FieldBuilder& Access(uint16_t access) {
        m_Field.attributes = static_cast<uint16_t>((m_Field.attributes & ~kFieldAccessMask) | access);
        return *this;
    }
    Field& m_Field;
};

// Chained modifiers of one registered method.
class MethodBuilder {
public:
    explicit MethodBuilder(Method& method) : m_Method(method) {}
    // Marks a C++ virtual member: the runtime then resolves it to the receiver's override.
    MethodBuilder& Virtual() { m_Method.flags |= kMethodVirtual; return *this; }
    // Seen by reflection only with BindingFlags.NonPublic; the engine finds it by name as any other.
    MethodBuilder& Private() {
        m_Method.flags = (m_Method.flags & ~static_cast<uint32_t>(kMethodAccessMask)) | kMethodPrivate;
        return *this;
    }
    MethodBuilder& Attribute(Ref<Object> attribute) { m_Method.customAttributes.push_back(std::move(attribute)); return *this; }

private:
    Method& m_Method;
};

template <class T>
class ClassBuilder {
public:
    explicit ClassBuilder(Class* klass) : m_Class(klass) {}
    Class* GetClass() const { return m_Class; }

    // The field at offset `rawOffset` of a T; value types report offsets as if boxed. Without a
    // size and alignment the field type's own are taken.
    FieldBuilder Field(const char* name, std::size_t rawOffset, const Type* type, std::size_t size = 0,
                       std::size_t alignment = 0) {
        return FieldBuilder(
            detail::AddRegisteredField(m_Class, name, rawOffset, type, size, alignment, detail::kIsManagedObject<T>));
    }

    // C++ state of the class that script code does not see (a container, a native handle): not a
    // field of the metadata, but registered so that the checks know the storage is accounted for.
    // A counted reference kept this way needs HiddenReferences() and a VisitReferences override.
    void NativeField(const char* name, std::size_t rawOffset, std::size_t size, std::size_t alignment, bool holdsReference) {
        AddStorage(StorageRange::kNativeField, name, rawOffset, size, alignment, holdsReference);
    }

    FieldBuilder StaticField(const char* name, void* address, const Type* type) {
        managed::Field field;
        field.name = name;
        field.type = type;
        field.parent = m_Class;
        field.attributes = kFieldPublic | kFieldStatic;
        field.staticAddress = address;
        return FieldBuilder(m_Class->AddField(std::move(field)));
    }

    template <auto F>
    MethodBuilder Method(const char* name) {
        return detail::AddRegisteredMethod(m_Class, name, detail::kRegisteredMethod<T, F>);
    }

    // A constructor with parameters, for reflection (GetConstructor, ConstructorInfo.Invoke):
    // `Factory` is a static function that returns the new object; a first parameter `Class*`
    // receives the class being built and is not one of the constructor's parameters.
    template <auto Factory>
    MethodBuilder Constructor() {
        using Traits = detail::ConstructorTraits<decltype(Factory)>;
        return MethodBuilder(detail::AddRegisteredMethod(m_Class, ".ctor", Traits::ParameterTypes, &TypeOf<void>,
                                                         kMethodConstructor | kMethodPublic, &Traits::template Invoke<Factory>,
                                                         nullptr));
    }

    ClassBuilder& Attribute(Ref<Object> attribute) { m_Class->AddCustomAttribute(std::move(attribute)); return *this; }
    ClassBuilder& Serializable() { m_Class->AddFlags(kClassSerializable); return *this; }
    ClassBuilder& Sealed() { m_Class->AddFlags(kClassSealed); return *this; }
    ClassBuilder& Abstract() { m_Class->AddFlags(kClassAbstract); return *this; }
    // The class keeps counted references outside its registered fields and reports them
    // through an override of Object::VisitReferences.
    ClassBuilder& HiddenReferences() { m_Class->SetHiddenReferences(); return *this; }

    // Declares an interface (MANAGED_INTERFACE) that T derives from as an extra C++ base; on an
    // interface, an interface it extends (and derives from virtually, so that one class may
    // implement two interfaces that extend the same one).
    template <class I>
    ClassBuilder& Implements() {
        static_assert(detail::kIsManagedInterface<I>, "an implemented interface is declared with MANAGED_INTERFACE");
        static_assert(std::is_base_of_v<I, T>, "a class implements an interface by deriving from it");
        Class* interfaceClass = ClassOf<I>();
        m_Class->AddInterface(interfaceClass);
        if constexpr (detail::kIsManagedObject<T>) {
            static_assert(requires(I* implementation) { static_cast<T*>(implementation); },
                          "a class implements an interface as a plain (non-virtual) base");
            AddStorage(StorageRange::kInterface, interfaceClass->GetName(), detail::BaseOffset<T, I>(), sizeof(I), alignof(I),
                       false);
        }
        return *this;
    }

    // The class without parent and members: enough for other classes to name it.
    static Class* CreateShell(const char* imageName, const char* nameSpace, const char* name, TypeCode code) {
        if constexpr ((std::is_class_v<T> || std::is_enum_v<T>) && !detail::kIsManagedObject<T> &&
                      !detail::kIsManagedInterface<T>)
            code = TypeCode::ValueType;
        return detail::CreateClassShell(imageName, nameSpace, name, code);
    }

    // Everything else; the class may be named (through its shell) while this runs.
    static void Complete(Class* klass, bool findableByName, const char* source) {
        static constexpr detail::ClassDescription kDescription = Description();
        detail::CompleteClass(klass, kDescription, findableByName, source);
    }

private:
    static constexpr ClassFunction ParentClass() {
        if constexpr (std::is_enum_v<T>)
            return &detail::EnumBaseClass;
        else if constexpr (detail::kIsManagedInterface<T>)
            return nullptr;
        else if constexpr (!detail::kIsManagedObject<T>)
            return &detail::ValueTypeBaseClass;
        else if constexpr (!std::is_same_v<T, Object>)
            return &ClassOf<typename T::Super>;
        else
            return nullptr;
    }

    static void RegisterMembersOf(Class* klass) {
        ClassBuilder<T> builder(klass);
        T::RegisterMembers(builder);
    }
    static void ListDeclaredEngineMethodsOf(std::vector<const char*>& names) { T::template ListDeclaredEngineMethods<T>(names); }

    static constexpr detail::ClassDescription Description() {
        detail::ClassDescription description{};
        description.parent = ParentClass();
        if constexpr (detail::kIsManagedInterface<T>) {
            static_assert(sizeof(T) == sizeof(void*), "an interface carries no state");
            description.flags = kClassInterface | kClassAbstract;
        } else if constexpr (detail::kIsManagedObject<T>) {
            description.size = sizeof(T);
            description.alignment = alignof(T);
            if constexpr (std::is_abstract_v<T>)
                description.flags = kClassAbstract;
            else if constexpr (std::is_default_constructible_v<T>)
                description.create = &detail::CreateUnconstructed<T>;
            if constexpr (requires(T& t) { t.Construct(); }) description.constructor = &detail::RunConstruct<T>;
            description.hasFinalizer = detail::kHasFinalizer<T>;
            description.arrays = &Array<detail::ArrayElement<T>>::CreateUntyped;
        } else {
            description.valueType = true;
            description.size = sizeof(T);
            description.alignment = alignof(T);
            description.create = &detail::BoxDefault<T>;
            description.box = &detail::BoxValue<T>;
            if constexpr (std::is_enum_v<T>) description.enumBaseType = &TypeOf<std::underlying_type_t<T>>;
            description.arrays = &Array<detail::ArrayElement<T>>::CreateUntyped;
        }
        if constexpr (requires(ClassBuilder<T>& b) { T::RegisterMembers(b); }) description.registerMembers = &RegisterMembersOf;
        if constexpr (requires(std::vector<const char*>& names) { T::template ListDeclaredEngineMethods<T>(names); })
            description.listDeclaredEngineMethods = &ListDeclaredEngineMethodsOf;
        if constexpr (requires { T::kManagedGenericArguments; }) description.genericArguments = &detail::GenericArguments<T>::Get;
        return description;
    }

    void AddStorage(StorageRange::Kind kind, const char* name, std::size_t offset, std::size_t size, std::size_t alignment,
                    bool holdsReference) {
        m_Class->AddStorage({static_cast<uint32_t>(offset), static_cast<uint32_t>(size), static_cast<uint32_t>(alignment), name,
                             kind, holdsReference});
    }

    Class* m_Class;
};

// The per-class slot behind StaticClass(): builds the class on first use.
class ClassSlot {
public:
    template <class T>
    Class* Get(const char* imageName, const char* nameSpace, const char* name, TypeCode code = TypeCode::Class,
               bool findableByName = true, const char* source = "") {
        if (Class* done = m_Complete.load(std::memory_order_acquire)) return done;
        return Build({imageName, nameSpace, name, code, findableByName, source}, &ClassBuilder<T>::CreateShell,
                     &ClassBuilder<T>::Complete);
    }

private:
    struct Naming {
        const char* imageName;
        const char* nameSpace;
        const char* name;
        TypeCode code;
        bool findableByName;
        const char* source;
    };
    using ShellFunction = Class* (*)(const char* imageName, const char* nameSpace, const char* name, TypeCode code);
    using CompleteFunction = void (*)(Class* klass, bool findableByName, const char* source);
    // The first use: out of line, with the class's own steps passed in.
    Class* Build(const Naming& naming, ShellFunction createShell, CompleteFunction complete);

    std::atomic<Class*> m_Complete{nullptr};
    Class* m_Shell = nullptr;
};

}  // namespace managed

#define MANAGED_CONCAT_INNER(a, b) a##b
#define MANAGED_CONCAT(a, b) MANAGED_CONCAT_INNER(a, b)

// In the class body of a script-level class (first line).
#define MANAGED_CLASS(Type, Parent)                                                   \
public:                                                                               \
    using Self = Type;                                                                \
    using Super = Parent;                                                             \
    static ::managed::Class* StaticClass();                                           \
    ::managed::Class* GetClass() const override { return StaticClass(); }             \
    static void RegisterMembers(::managed::ClassBuilder<Type>& builder);              \
                                                                                      \
private:

// In the body of a class template (first line): every instance is a class of its own, named
// `Name` (as "List`1") with the instance's type arguments, registered on first use.
#define MANAGED_GENERIC_CLASS(Type, Parent, ImageName, Namespace, Name)                                   \
public:                                                                                                   \
    using Self = Type;                                                                                    \
    using Super = Parent;                                                                                 \
    static constexpr bool kManagedGenericArguments = true;                                                \
    static ::managed::Class* StaticClass() {                                                              \
        static ::managed::ClassSlot s_Slot;                                                               \
        return s_Slot.Get<Type>(ImageName, Namespace, Name, ::managed::TypeCode::GenericInstance, false, __FILE__); \
    }                                                                                                     \
    ::managed::Class* GetClass() const override { return StaticClass(); }                                 \
    static void RegisterMembers(::managed::ClassBuilder<Type>& builder);                                  \
                                                                                                          \
private:

// In the body of an interface: a C++ class with pure virtual methods and nothing else, which
// classes implement as an extra base after their object root. The virtual destructor makes even
// a marker interface polymorphic, so that objects can be cast to it.
#define MANAGED_INTERFACE(Type)                                                       \
public:                                                                               \
    using Self = Type;                                                                \
    static constexpr bool kManagedInterface = true;                                   \
    static ::managed::Class* StaticClass();                                           \
    static void RegisterMembers(::managed::ClassBuilder<Type>& builder);              \
                                                                                      \
protected:                                                                            \
    virtual ~Type() = default;                                                        \
                                                                                      \
public:

// In the body of an interface template (first line): every instance is an interface of its own,
// named `Name` (as "IComparer`1") with the instance's type arguments, registered on first use.
#define MANAGED_GENERIC_INTERFACE(Type, ImageName, Namespace, Name)                                       \
public:                                                                                                   \
    using Self = Type;                                                                                    \
    static constexpr bool kManagedInterface = true;                                                       \
    static constexpr bool kManagedGenericArguments = true;                                                \
    static ::managed::Class* StaticClass() {                                                              \
        static ::managed::ClassSlot s_Slot;                                                               \
        return s_Slot.Get<Type>(ImageName, Namespace, Name, ::managed::TypeCode::GenericInstance, false, __FILE__); \
    }                                                                                                     \
    static void RegisterMembers(::managed::ClassBuilder<Type>& builder);                                  \
                                                                                                          \
protected:                                                                                                \
    virtual ~Type() = default;                                                                            \
                                                                                                          \
public:

// In the body of a value type template (first line); like MANAGED_VALUE_TYPE, and every instance
// is a value type of its own, named `Name` with the instance's type arguments.
#define MANAGED_GENERIC_VALUE_TYPE(Type, ImageName, Namespace, Name)                                      \
    using Self = Type;                                                                                    \
    static constexpr bool kManagedGenericArguments = true;                                                \
    static ::managed::Class* StaticClass() {                                                              \
        static ::managed::ClassSlot s_Slot;                                                               \
        return s_Slot.Get<Type>(ImageName, Namespace, Name, ::managed::TypeCode::GenericInstance, false, __FILE__); \
    }                                                                                                     \
    static void RegisterMembers(::managed::ClassBuilder<Type>& builder);

// In the body of a value type (a plain struct); adds no data and keeps the layout.
#define MANAGED_VALUE_TYPE(Type)                                                      \
    using Self = Type;                                                                \
    static ::managed::Class* StaticClass();                                           \
    static void RegisterMembers(::managed::ClassBuilder<Type>& builder);

// Beside an enum, in its namespace.
#define MANAGED_ENUM_DECL(Type) ::managed::Class* ManagedEnumClass(const Type*);

// The registration block, in the class's .cpp at global scope: the braces that follow list the
// fields and methods in declaration order. The class is also registered at start-up. Works the
// same for classes, value types and interfaces.
#define MANAGED_REGISTER(Type, ImageName, Namespace, Name) \
    MANAGED_REGISTER_WITH_CODE(Type, ImageName, Namespace, Name, ::managed::TypeCode::Class)

#define MANAGED_REGISTER_WITH_CODE(Type, ImageName, Namespace, Name, Code)                   \
    ::managed::Class* Type::StaticClass() {                                                  \
        static ::managed::ClassSlot s_Slot;                                                  \
        return s_Slot.Get<Type>(ImageName, Namespace, Name, Code, true, __FILE__);            \
    }                                                                                        \
    static const bool MANAGED_CONCAT(s_ManagedClassRegistered, __COUNTER__) =                \
        (Type::StaticClass() != nullptr);                                                    \
    void Type::RegisterMembers([[maybe_unused]] ::managed::ClassBuilder<Type>& builder)

// The registration block of a class template, in its header after the class, preceded by the
// template head: `template <class T> MANAGED_REGISTER_GENERIC(SingletonBehaviour<T>) { ... }`.
#define MANAGED_REGISTER_GENERIC(...) \
    void __VA_ARGS__::RegisterMembers([[maybe_unused]] ::managed::ClassBuilder<__VA_ARGS__>& builder)

// The core library's own classes.
#define MANAGED_REGISTER_CORLIB(Type, Namespace, Name, Code) \
    MANAGED_REGISTER_WITH_CODE(Type, ::managed::kCorlibImageName, Namespace, Name, Code)

// An enum's registration, in its .cpp inside the enum's namespace (so that ClassOf finds it).
#define MANAGED_ENUM(Type, ImageName, Namespace, Name)                                       \
    ::managed::Class* ManagedEnumClass(const Type*) {                                        \
        static ::managed::ClassSlot s_Slot;                                                  \
        return s_Slot.Get<Type>(ImageName, Namespace, Name, ::managed::TypeCode::Class, true, __FILE__); \
    }                                                                                        \
    static const bool MANAGED_CONCAT(s_ManagedEnumRegistered, __COUNTER__) =                 \
        (ManagedEnumClass(static_cast<const Type*>(nullptr)) != nullptr);

// Inside ListDeclaredEngineMethods<Derived>(declared) of a base whose methods the engine calls
// by name: lists `name` when Derived itself declares one method of that name.
#define MANAGED_LIST_IF_DECLARED(Derived, name, declared)                                      \
    if constexpr (requires { &Derived::name; }) {                                              \
        if constexpr (::managed::detail::kDeclaredIn<decltype(&Derived::name), Derived>)       \
            (declared).push_back(#name);                                                       \
    }

// Members inside a registration block.
#define MANAGED_FIELD(name)                                                                                 \
    builder.Field(#name, offsetof(Self, name), ::managed::FieldTypeOf<decltype(Self::name)>(), sizeof(Self::name), \
                  alignof(decltype(Self::name)))
// C++ state that script code does not see (see ClassBuilder::NativeField).
#define MANAGED_NATIVE_FIELD(name)                                                          \
    builder.NativeField(#name, offsetof(Self, name), sizeof(Self::name), alignof(decltype(Self::name)), \
                        ::managed::IsRef<std::remove_cv_t<decltype(Self::name)>>::value)
#define MANAGED_STATIC_FIELD(name) builder.StaticField(#name, &Self::name, ::managed::FieldTypeOf<decltype(Self::name)>())
#define MANAGED_METHOD(name) \
    ::managed::detail::AddRegisteredMethod(builder.GetClass(), #name, ::managed::detail::kRegisteredMethod<Self, &Self::name>)
// A constructor with parameters made by the static member `factory` (see ClassBuilder::Constructor).
#define MANAGED_CONSTRUCTOR(factory) builder.template Constructor<&Self::factory>()
// An overloaded method: Signature is the member-pointer type, e.g. void (Self::*)(int32_t).
#define MANAGED_METHOD_OVERLOAD(name, Signature)                 \
    ::managed::detail::AddRegisteredMethod(builder.GetClass(), #name, \
                                           ::managed::detail::kRegisteredMethod<Self, static_cast<Signature>(&Self::name)>)

#if defined(__clang__)
#pragma clang diagnostic pop
#endif
