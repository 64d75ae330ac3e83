#pragma once
// Registration of script-level classes: the class-side macros and the builder that the
// registration block in a class's .cpp fills. See Managed.h for the complete form.
#include <atomic>
#include <cstddef>
#include <type_traits>

#include "Platform/Managed/Class.h"
#include "Platform/Managed/Image.h"
#include "Platform/Managed/Invoker.h"
#include "Platform/Managed/TypeOf.h"

namespace managed {

template <class T> class Array;
template <class T> class ClassBuilder;

namespace detail {
Class* ValueTypeBaseClass();
Class* EnumBaseClass();
void RegisterClassInImage(Class* klass, bool findableByName);
// Serialises class building; recursive so that a class may name itself or its derived classes.
void LockClassBuilding();
void UnlockClassBuilding();

template <class T>
constexpr bool kIsManagedObject = std::is_base_of_v<Object, T>;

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
    MethodBuilder& Attribute(Ref<Object> attribute) { m_Method.customAttributes.push_back(std::move(attribute)); return *this; }

private:
    Method& m_Method;
};

template <class T>
class ClassBuilder {
public:
    explicit ClassBuilder(Class* klass) : m_Class(klass) {}
    Class* GetClass() const { return m_Class; }

    // The field at offset `rawOffset` of a T; value types report offsets as if boxed.
    FieldBuilder Field(const char* name, std::size_t rawOffset, const Type* type) {
        managed::Field field;
        field.name = name;
        field.type = type;
        field.parent = m_Class;
        field.offset = static_cast<uint32_t>(rawOffset + (detail::kIsManagedObject<T> ? 0 : sizeof(Object)));
        return FieldBuilder(m_Class->AddField(std::move(field)));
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
        using Traits = detail::FunctionTraits<decltype(F)>;
        managed::Method method;
        method.name = name;
        method.klass = m_Class;
        method.parameters = Traits::ParameterTypes();
        method.returnType = Traits::ReturnType();
        method.flags = Traits::kStatic ? static_cast<uint32_t>(kMethodStatic) : 0u;
        method.invoker = &Traits::template Invoke<F>;
        method.voidInvoker = Traits::template VoidInvoker<F>();
        return MethodBuilder(m_Class->AddMethod(std::move(method)));
    }

    ClassBuilder& Attribute(Ref<Object> attribute) { m_Class->AddCustomAttribute(std::move(attribute)); return *this; }
    ClassBuilder& Serializable() { m_Class->AddFlags(kClassSerializable); return *this; }
    ClassBuilder& Sealed() { m_Class->AddFlags(kClassSealed); return *this; }
    ClassBuilder& Abstract() { m_Class->AddFlags(kClassAbstract); return *this; }
    ClassBuilder& Interface() { m_Class->AddFlags(kClassInterface | kClassAbstract); return *this; }
    // The class keeps counted references outside its registered fields and reports them
    // through an override of Object::VisitReferences.
    ClassBuilder& HiddenReferences() { m_Class->SetHiddenReferences(); return *this; }
    template <class I>
    ClassBuilder& Implements() { m_Class->AddInterface(ClassOf<I>()); return *this; }

    // The class without its members: enough for other classes to name it.
    static Class* CreateShell(const char* imageName, const char* nameSpace, const char* name, TypeCode code) {
        Class* parent = nullptr;
        if constexpr (std::is_enum_v<T>)
            parent = detail::EnumBaseClass();
        else if constexpr (!detail::kIsManagedObject<T>)
            parent = detail::ValueTypeBaseClass();
        else if constexpr (!std::is_same_v<T, Object>)
            parent = ClassOf<typename T::Super>();
        if constexpr ((std::is_class_v<T> || std::is_enum_v<T>) && !detail::kIsManagedObject<T>)
            code = TypeCode::ValueType;
        Class* klass = new Class(Image::Get(imageName), nameSpace, name, parent, code);
        Describe(klass);
        return klass;
    }

private:
    static void Describe(Class* klass) {
        ObjectFactory create = nullptr;
        BoxFactory box = nullptr;
        if constexpr (detail::kIsManagedObject<T>) {
            klass->SetInstanceSize(sizeof(T));
            if constexpr (std::is_abstract_v<T>)
                klass->AddFlags(kClassAbstract);
            else if constexpr (std::is_default_constructible_v<T>)
                create = &detail::CreateUnconstructed<T>;
            if constexpr (requires(T& t) { t.Construct(); })
                klass->SetConstructor(&detail::RunConstruct<T>);
        } else {
            klass->SetValueType(sizeof(T));
            create = &detail::BoxDefault<T>;
            box = &detail::BoxValue<T>;
            if constexpr (std::is_enum_v<T>)
                klass->SetEnumBaseType(TypeOf<std::underlying_type_t<T>>());
        }
        klass->SetFactories(create, box, &Array<detail::ArrayElement<T>>::CreateUntyped);
    }

    Class* m_Class;
};

// The per-class slot behind StaticClass(): builds the class on first use.
class ClassSlot {
public:
    template <class T>
    Class* Get(const char* imageName, const char* nameSpace, const char* name,
               TypeCode code = TypeCode::Class, bool findableByName = true) {
        if (Class* done = m_Complete.load(std::memory_order_acquire)) return done;
        detail::LockClassBuilding();
        if (m_Shell == nullptr) {
            m_Shell = ClassBuilder<T>::CreateShell(imageName, nameSpace, name, code);
            if constexpr (requires(ClassBuilder<T>& b) { T::RegisterMembers(b); }) {
                ClassBuilder<T> builder(m_Shell);
                T::RegisterMembers(builder);
            }
            detail::RegisterClassInImage(m_Shell, findableByName);
            m_Complete.store(m_Shell, std::memory_order_release);
        }
        Class* klass = m_Shell;  // on this thread it may still be under construction
        detail::UnlockClassBuilding();
        return klass;
    }

private:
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

// In the body of a value type (a plain struct); adds no data and keeps the layout.
#define MANAGED_VALUE_TYPE(Type)                                                      \
    using Self = Type;                                                                \
    static ::managed::Class* StaticClass();                                           \
    static void RegisterMembers(::managed::ClassBuilder<Type>& builder);

// Beside an enum, in its namespace.
#define MANAGED_ENUM_DECL(Type) ::managed::Class* ManagedEnumClass(const Type*);

// The registration block, in the class's .cpp at global scope: the braces that follow list the
// fields and methods in declaration order. The class is also registered at start-up.
#define MANAGED_REGISTER(Type, ImageName, Namespace, Name) \
    MANAGED_REGISTER_WITH_CODE(Type, ImageName, Namespace, Name, ::managed::TypeCode::Class)

#define MANAGED_REGISTER_WITH_CODE(Type, ImageName, Namespace, Name, Code)                   \
    ::managed::Class* Type::StaticClass() {                                                  \
        static ::managed::ClassSlot s_Slot;                                                  \
        return s_Slot.Get<Type>(ImageName, Namespace, Name, Code);                           \
    }                                                                                        \
    static const bool MANAGED_CONCAT(s_ManagedClassRegistered, __COUNTER__) =                \
        (Type::StaticClass() != nullptr);                                                    \
    void Type::RegisterMembers([[maybe_unused]] ::managed::ClassBuilder<Type>& builder)

// The core library's own classes.
#define MANAGED_REGISTER_CORLIB(Type, Namespace, Name, Code) \
    MANAGED_REGISTER_WITH_CODE(Type, ::managed::kCorlibImageName, Namespace, Name, Code)

// An enum's registration, in its .cpp inside the enum's namespace (so that ClassOf finds it).
#define MANAGED_ENUM(Type, ImageName, Namespace, Name)                                       \
    ::managed::Class* ManagedEnumClass(const Type*) {                                        \
        static ::managed::ClassSlot s_Slot;                                                  \
        return s_Slot.Get<Type>(ImageName, Namespace, Name);                                 \
    }                                                                                        \
    static const bool MANAGED_CONCAT(s_ManagedEnumRegistered, __COUNTER__) =                 \
        (ManagedEnumClass(static_cast<const Type*>(nullptr)) != nullptr);

// Members inside a registration block.
#define MANAGED_FIELD(name) builder.Field(#name, offsetof(Self, name), ::managed::FieldTypeOf<decltype(Self::name)>())
#define MANAGED_STATIC_FIELD(name) builder.StaticField(#name, &Self::name, ::managed::FieldTypeOf<decltype(Self::name)>())
#define MANAGED_METHOD(name) builder.template Method<&Self::name>(#name)
// An overloaded method: Signature is the member-pointer type, e.g. void (Self::*)(int32_t).
#define MANAGED_METHOD_OVERLOAD(name, Signature) builder.template Method<static_cast<Signature>(&Self::name)>(#name)
