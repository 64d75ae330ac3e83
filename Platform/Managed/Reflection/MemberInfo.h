#pragma once
// System.Reflection's member objects over the registered metadata: fields, properties (get_X /
// set_X method pairs), methods and the parameterless constructor. Reading and writing go through
// the registered offsets and invokers, so they see exactly what the engine sees.
//
// Values cross as objects: references as themselves, value types boxed. Writing a field of a
// boxed value type writes into that box (a value type copied out, changed and written back).
// Errors: TargetException for a missing receiver, ArgumentException for a receiver or value of
// the wrong class; what the called method throws arrives wrapped in TargetInvocationException.
#include "Platform/Managed/Array.h"
#include "Platform/Managed/Registration.h"
#include "Platform/Managed/StandardExceptions.h"
#include "Platform/Managed/String.h"

namespace managed {

MANAGED_DECLARE_EXCEPTION(TargetException, SystemException)
MANAGED_DECLARE_EXCEPTION(TargetInvocationException, SystemException)
MANAGED_DECLARE_EXCEPTION(MissingMethodException, SystemException)
MANAGED_DECLARE_EXCEPTION(FieldAccessException, SystemException)

class FieldInfo final : public Object {
    MANAGED_CLASS(FieldInfo, Object)
public:
    FieldInfo() = default;
    explicit FieldInfo(const Field* field) : m_Field(field) {}

    Ref<String> get_Name();
    Object* get_FieldType();
    Object* get_DeclaringType();
    bool get_IsPublic() const;
    bool get_IsStatic() const { return m_Field->IsStatic(); }
    Ref<Object> GetValue(Object* target);
    void SetValue(Object* target, Object* value);  // null sets a value-type field to zero

    const Field* GetField() const { return m_Field; }

private:
    void* AddressIn(Object* target) const;

    const Field* m_Field = nullptr;  // metadata lives as long as the process
};

class PropertyInfo final : public Object {
    MANAGED_CLASS(PropertyInfo, Object)
public:
    PropertyInfo() = default;
    PropertyInfo(Ref<String> name, const Method* getter, const Method* setter)
        : m_Name(std::move(name)), m_Getter(getter), m_Setter(setter) {}

    Ref<String> get_Name() { return m_Name; }
    Object* get_PropertyType();
    bool get_CanRead() const { return m_Getter != nullptr; }
    bool get_CanWrite() const { return m_Setter != nullptr; }
    // ArgumentException when the property cannot be read (or written).
    Ref<Object> GetValue(Object* target, const Ref<Array<Ref<Object>>>& index = {});
    void SetValue(Object* target, Object* value, const Ref<Array<Ref<Object>>>& index = {});

    Ref<String> m_Name;

private:
    const Method* m_Getter = nullptr;
    const Method* m_Setter = nullptr;
};

class MethodInfo final : public Object {
    MANAGED_CLASS(MethodInfo, Object)
public:
    MethodInfo() = default;
    explicit MethodInfo(const Method* method) : m_Method(method) {}

    Ref<String> get_Name();
    Object* get_ReturnType();
    Object* get_DeclaringType();
    bool get_IsStatic() const { return m_Method->IsStatic(); }
    bool get_IsVirtual() const { return m_Method->IsVirtual(); }
    Ref<Array<Ref<Object>>> GetParameterTypes();  // the System.Type of each parameter
    // TargetParameterCountException is an ArgumentException here: a wrong count throws one.
    Ref<Object> Invoke(Object* target, const Ref<Array<Ref<Object>>>& arguments);

    const Method* GetMethod() const { return m_Method; }

private:
    const Method* m_Method = nullptr;
};

class ConstructorInfo final : public Object {
    MANAGED_CLASS(ConstructorInfo, Object)
public:
    ConstructorInfo() = default;
    // The parameterless constructor, or one registered with parameters (ClassBuilder::Constructor).
    explicit ConstructorInfo(Class* klass, const Method* constructor = nullptr) : m_Class(klass), m_Constructor(constructor) {}

    Object* get_DeclaringType();
    int32_t GetParameterCount() const;
    // The class of each parameter; for an instance of a shared body (GenericTypes.h), the body's
    // System.Object parameters read as the type argument.
    std::vector<Class*> GetParameterClasses() const;
    // A new instance with its script-level constructor run. ArgumentException for a wrong count or
    // an argument of another class; what the constructor throws arrives wrapped in
    // TargetInvocationException.
    Ref<Object> Invoke(const Ref<Array<Ref<Object>>>& arguments);

private:
    Class* m_Class = nullptr;
    const Method* m_Constructor = nullptr;
};

// Calls a method with boxed arguments, rethrowing what it throws wrapped in
// TargetInvocationException.
Ref<Object> InvokeWrapped(const Method* method, Object* target, void** boxedArguments);

}  // namespace managed
