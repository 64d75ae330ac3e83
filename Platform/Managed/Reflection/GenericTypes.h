#pragma once
// Class templates that reflection instantiates at run time (Type.MakeGenericType).
//
// A template registers its open definition with an instantiator, which maps type arguments to the
// class of the instance: a C++ instance registered as usual (value-type arguments, say), or an
// instance of a body that several instances share. A shared body is the C++ instance over
// System.Object: in its constructors' signatures a System.Object parameter stands for the type
// argument, and its factory takes the class being built as its first parameter
// (ClassBuilder::Constructor) and hands it to SetBuiltClass, so that the object answers GetClass
// with its instance class (and so with its type argument).
#include <vector>

#include "Platform/Managed/Array.h"
#include "Platform/Managed/Registration.h"

namespace managed {

class Class;
class Object;

using GenericInstantiator = Class* (*)(const std::vector<Class*>& typeArguments);

// The open definition `Name` ("FixedArgumentCall`1") in the image, found by name; a class of its
// own that nothing instantiates. Registered once; a second call returns the first definition.
Class* RegisterGenericDefinition(const char* imageName, const char* nameSpace, const char* name, int arity,
                                 GenericInstantiator instantiate);
bool IsGenericTypeDefinition(const Class* klass);

// The instance of a shared body (one type argument) for that argument, made on first use.
Class* GetSharedBodyInstance(Class* body, Class* typeArgument);
// The body an instance made by GetSharedBodyInstance shares; the class itself for other classes.
Class* GetSharedBody(Class* klass);

// System.Type.MakeGenericType: InvalidOperationException for a type that is not an open
// definition; ArgumentException for the wrong number of arguments and for arguments the
// definition has no instance for; ArgumentNullException for a null list or element.
Object* MakeGenericType(Object* definitionType, const Ref<Array<Ref<Object>>>& typeArguments);

}  // namespace managed

// In the body of a shared generic body (first line), like MANAGED_GENERIC_CLASS; the registration
// block, in the .cpp (`void Type::RegisterMembers(...)`), registers m_BuiltClass first, as a
// native field.
#define MANAGED_SHARED_GENERIC_BODY(Type, Parent, ImageName, Namespace, Name)                                     \
public:                                                                                                           \
    using Self = Type;                                                                                            \
    using Super = Parent;                                                                                         \
    static ::managed::Class* StaticClass() {                                                                      \
        static ::managed::ClassSlot s_Slot;                                                                       \
        return s_Slot.Get<Type>(ImageName, Namespace, Name, ::managed::TypeCode::GenericInstance, false, __FILE__); \
    }                                                                                                             \
    ::managed::Class* GetClass() const override { return m_BuiltClass != nullptr ? m_BuiltClass : StaticClass(); } \
    void SetBuiltClass(::managed::Class* built) { m_BuiltClass = built; }                                         \
    static void RegisterMembers(::managed::ClassBuilder<Type>& builder);                                          \
                                                                                                                  \
private:                                                                                                          \
    ::managed::Class* m_BuiltClass = nullptr;
