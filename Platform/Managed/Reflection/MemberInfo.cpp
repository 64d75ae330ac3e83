/*
 * Reads and writes fields and calls accessors, methods and constructors through their registered
 * records. For a call, the arguments are checked and laid out as raw pointers, the target is
 * checked unless the member is static, and InvokeWrapped makes the call. A mistake in the request
 * therefore surfaces as ArgumentException or TargetException, while an exception from the called
 * code arrives inside a TargetInvocationException. Field access runs no accessor: it works on the
 * field's memory, so SetValue must keep the reference counts right itself.
 */
#include "Platform/Managed/Reflection/MemberInfo.h"

#include <cstring>

#include "Platform/Managed/Invocation.h"
#include "Platform/Managed/Reflection/GenericTypes.h"

MANAGED_REGISTER(managed::TargetException, ::managed::kCorlibImageName, "System.Reflection", "TargetException") { builder.Serializable(); }
MANAGED_REGISTER(managed::TargetInvocationException, ::managed::kCorlibImageName, "System.Reflection", "TargetInvocationException")
{
    builder.Serializable();
}
MANAGED_REGISTER(managed::FieldAccessException, ::managed::kCorlibImageName, "System", "FieldAccessException") { builder.Serializable(); }
MANAGED_REGISTER(managed::MissingMethodException, ::managed::kCorlibImageName, "System", "MissingMethodException") { builder.Serializable(); }

MANAGED_REGISTER(managed::FieldInfo, ::managed::kCorlibImageName, "System.Reflection", "FieldInfo")
{
    builder.Sealed();
    MANAGED_NATIVE_FIELD(m_Field);
    MANAGED_METHOD(get_Name);
    MANAGED_METHOD(get_FieldType);
    MANAGED_METHOD(get_DeclaringType);
    MANAGED_METHOD(get_IsPublic);
    MANAGED_METHOD(get_IsStatic);
    MANAGED_METHOD(GetValue);
    MANAGED_METHOD(SetValue);
}

MANAGED_REGISTER(managed::PropertyInfo, ::managed::kCorlibImageName, "System.Reflection", "PropertyInfo")
{
    builder.Sealed();
    MANAGED_FIELD(m_Name).Private();
    // Either accessor may be null, in which case GetValue or SetValue throws ArgumentException.
    MANAGED_NATIVE_FIELD(m_Getter);
    MANAGED_NATIVE_FIELD(m_Setter);
    MANAGED_METHOD(get_Name);
    MANAGED_METHOD(get_PropertyType);
    MANAGED_METHOD(get_CanRead);
    MANAGED_METHOD(get_CanWrite);
    MANAGED_METHOD(GetValue);
    MANAGED_METHOD(SetValue);
}

MANAGED_REGISTER(managed::MethodInfo, ::managed::kCorlibImageName, "System.Reflection", "MethodInfo")
{
    builder.Sealed();
    MANAGED_NATIVE_FIELD(m_Method);
    MANAGED_METHOD(get_Name);
    MANAGED_METHOD(get_ReturnType);
    MANAGED_METHOD(get_DeclaringType);
    MANAGED_METHOD(get_IsStatic);
    MANAGED_METHOD(get_IsVirtual);
    MANAGED_METHOD(GetParameterTypes);
    MANAGED_METHOD(Invoke);
}

MANAGED_REGISTER(managed::ConstructorInfo, ::managed::kCorlibImageName, "System.Reflection", "ConstructorInfo")
{
    builder.Sealed();
    MANAGED_NATIVE_FIELD(m_Class);
    // Null when the class has no constructor record; Invoke then creates the object and runs the
    // default constructor, and accepts no arguments.
    MANAGED_NATIVE_FIELD(m_Constructor);
    MANAGED_METHOD(get_DeclaringType);
    MANAGED_METHOD(GetParameterCount);
    MANAGED_METHOD(Invoke);
}

namespace managed {

namespace {
// Tells whether a field's memory holds an object pointer or the bytes of a value.
bool IsReferenceType(const Type* type) { return !type->klass->IsValueType(); }

// Field offsets and methods make sense only for objects of the declaring class, so this must pass
// before the target is used. Callers skip it for static members.
void CheckTarget(Object* target, Class* declaring, const char* memberName) {
    if (target == nullptr) Throw<TargetException>("Non-static member requires a target.");
    if (!target->IsInstanceOf(declaring))
        Throw<ArgumentException>(std::string("Member '") + memberName + "' defined on type '" + declaring->GetFullName() +
                                 "' is not a member of the target object, which is of type '" + target->GetClass()->GetFullName() + "'.");
}

// Null passes for every expected class, value types included, so a slot may be null whatever its
// parameter's type.
void CheckValue(Object* value, Class* expected) {
    if (value != nullptr && !value->IsInstanceOf(expected))
        Throw<ArgumentException>("Object of type '" + value->GetClass()->GetFullName() + "' cannot be converted to type '" +
                                 expected->GetFullName() + "'.");
}

// A null array counts as no arguments, so it suits a method without parameters and fails for one
// with two. Values stay boxed. The slots borrow the objects without counting them, so the caller
// must keep the array alive until the call is over.
std::vector<void*> ArgumentSlots(const Method* method, const Ref<Array<Ref<Object>>>& arguments) {
    int32_t given = arguments.IsNull() ? 0 : arguments->GetLength();
    if (given != method->GetParameterCount()) Throw<ArgumentException>("Parameter count mismatch.");
    std::vector<void*> slots(static_cast<std::size_t>(given));
    for (int32_t i = 0; i < given; ++i) {
        Object* argument = arguments->Data()[i].Get();
        CheckValue(argument, method->parameters[static_cast<std::size_t>(i)]->klass);
        slots[static_cast<std::size_t>(i)] = argument;
    }
    return slots;
}
}  // namespace

// The exception comes back through the out parameter and is thrown again as the inner exception of
// a new one, so callers can tell it from a failed argument check.
Ref<Object> InvokeWrapped(const Method* method, Object* target, void** boxedArguments) {
    Ref<Exception> thrown;
    Ref<Object> result = Invoke(method, target, boxedArguments, &thrown, true);
    if (!thrown.IsNull())
        Throw(Ref<Exception>(New<TargetInvocationException>(String::FromUtf8("Exception has been thrown by the target of an invocation."), thrown)));
    return result;
}

// ---- FieldInfo ----------------------------------------------------------------------------

Ref<String> FieldInfo::get_Name() { return String::FromUtf8(m_Field->name); }
Object* FieldInfo::get_FieldType() { return m_Field->type->klass->GetSystemType(); }
Object* FieldInfo::get_DeclaringType() { return m_Field->parent->GetSystemType(); }
// The access level shares the attributes word with other bits, so it is masked out before
// comparing.
bool FieldInfo::get_IsPublic() const { return (m_Field->attributes & kFieldAccessMask) == kFieldPublic; }

// For a static field the target is ignored and may be null. Otherwise the address lies inside the
// target and is valid only while that object lives.
void* FieldInfo::AddressIn(Object* target) const {
    if (m_Field->IsStatic()) return m_Field->staticAddress;
    CheckTarget(target, m_Field->parent, m_Field->name);
    return reinterpret_cast<char*>(target) + m_Field->offset;
}

Ref<Object> FieldInfo::GetValue(Object* target) {
    void* address = AddressIn(target);
    // A reference slot is one pointer wide, so it can be read as an Object pointer; the Ref made
    // from it adds its own count.
    if (IsReferenceType(m_Field->type)) return Ref<Object>(*static_cast<Object**>(address));
    return m_Field->type->klass->Box(address);
}

void FieldInfo::SetValue(Object* target, Object* value) {
    // Tested before the target, so a constant field gives this exception even with a null target.
    if ((m_Field->attributes & 0x0040) != 0) Throw<FieldAccessException>("Cannot set a constant field.");
    void* address = AddressIn(target);
    Class* fieldClass = m_Field->type->klass;
    if (IsReferenceType(m_Field->type)) {
        // The assignment below counts the new object before it releases the old one, so storing
        // the object already there is harmless.
        CheckValue(value, fieldClass);
        *static_cast<Ref<Object>*>(address) = Ref<Object>(value);
        return;
    }
    // The class must match exactly, with no numeric conversion: a boxed Int32 is refused for an
    // Int64 field, because the bytes are copied as they are. Null is accepted and zeroes the
    // field.
    if (value != nullptr && value->GetClass() != fieldClass)
        Throw<ArgumentException>("Object of type '" + value->GetClass()->GetFullName() + "' cannot be converted to type '" +
                                 fieldClass->GetFullName() + "'.");
    uint32_t size = fieldClass->GetValueSize();
    const std::vector<uint32_t>& references = fieldClass->GetReferenceOffsets();
    // Without references inside, the value is plain bytes and no counts change.
    if (references.empty()) {
        if (value == nullptr) std::memset(address, 0, size);
        else std::memcpy(address, Class::Unbox(value), size);
        return;
    }
    // A value type holding references: count the new ones before the old ones go.
    char* destination = static_cast<char*>(address);
    const char* source = value == nullptr ? nullptr : static_cast<const char*>(Class::Unbox(value));
    // With reference offsets 0 and 16, this loop counts the objects at those places in the source,
    // and the next one releases those at the same places in the field. A null value brings nothing
    // to count.
    for (uint32_t offset : references) {
        Object* incoming = source ? *reinterpret_cast<Object* const*>(source + offset) : nullptr;
        if (incoming != nullptr) incoming->AddRef();
    }
    for (uint32_t offset : references) {
        Object* old = *reinterpret_cast<Object**>(destination + offset);
        if (old != nullptr) old->Release();
    }
    // A byte copy changes no counts, which is why both loops had to run first.
    if (source == nullptr) std::memset(destination, 0, size);
    else std::memcpy(destination, source, size);
}

// ---- PropertyInfo -------------------------------------------------------------------------

Object* PropertyInfo::get_PropertyType() {
    if (m_Getter != nullptr) return m_Getter->returnType->klass->GetSystemType();
    // The value is a setter's last parameter, after any index parameters. This relies on a
    // property having at least one accessor.
    return m_Setter->parameters.back()->klass->GetSystemType();
}

Ref<Object> PropertyInfo::GetValue(Object* target, const Ref<Array<Ref<Object>>>& index) {
    if (m_Getter == nullptr) Throw<ArgumentException>("Property Get method was not found.");
    // The index values are the getter's parameters; a property without an index can pass a null
    // array.
    std::vector<void*> slots = ArgumentSlots(m_Getter, index);
    if (!m_Getter->IsStatic()) CheckTarget(target, m_Getter->klass, m_Getter->name);
    return InvokeWrapped(m_Getter, m_Getter->IsStatic() ? nullptr : target, slots.data());
}

void PropertyInfo::SetValue(Object* target, Object* value, const Ref<Array<Ref<Object>>>& index) {
    if (m_Setter == nullptr) Throw<ArgumentException>("Property set method not found.");
    int32_t indexCount = index.IsNull() ? 0 : index->GetLength();
    // The setter takes the index values and then the new value: two indexes make an array of three
    // with the value at position 2. This local array also keeps the objects alive while the slots
    // point at them.
    Ref<Array<Ref<Object>>> arguments = Array<Ref<Object>>::New(indexCount + 1);
    for (int32_t i = 0; i < indexCount; ++i) arguments->Data()[i] = index->Data()[i];
    arguments->Data()[indexCount] = Ref<Object>(value);
    // Checks the new value along with the indexes, since it is now an ordinary argument.
    std::vector<void*> slots = ArgumentSlots(m_Setter, arguments);
    if (!m_Setter->IsStatic()) CheckTarget(target, m_Setter->klass, m_Setter->name);
    InvokeWrapped(m_Setter, m_Setter->IsStatic() ? nullptr : target, slots.data());
}

// ---- MethodInfo ---------------------------------------------------------------------------

Ref<String> MethodInfo::get_Name() { return String::FromUtf8(m_Method->name); }
Object* MethodInfo::get_ReturnType() { return m_Method->returnType->klass->GetSystemType(); }
Object* MethodInfo::get_DeclaringType() { return m_Method->klass->GetSystemType(); }

// Makes a new array on each call, empty rather than null for a method without parameters.
Ref<Array<Ref<Object>>> MethodInfo::GetParameterTypes() {
    Ref<Array<Ref<Object>>> types = Array<Ref<Object>>::New(m_Method->GetParameterCount());
    for (int32_t i = 0; i < m_Method->GetParameterCount(); ++i)
        types->Data()[i] = Ref<Object>(m_Method->parameters[static_cast<std::size_t>(i)]->klass->GetSystemType());
    return types;
}

Ref<Object> MethodInfo::Invoke(Object* target, const Ref<Array<Ref<Object>>>& arguments) {
    // Arguments are checked before the target, so a call wrong in both reports the argument.
    std::vector<void*> slots = ArgumentSlots(m_Method, arguments);
    if (!m_Method->IsStatic()) CheckTarget(target, m_Method->klass, m_Method->name);
    return InvokeWrapped(m_Method, m_Method->IsStatic() ? nullptr : target, slots.data());
}

// ---- ConstructorInfo ----------------------------------------------------------------------

Object* ConstructorInfo::get_DeclaringType() { return m_Class->GetSystemType(); }

int32_t ConstructorInfo::GetParameterCount() const {
    return m_Constructor == nullptr ? 0 : m_Constructor->GetParameterCount();
}

// Gives the classes that arguments must really have. A shared body declares Object where its type
// argument belongs: if it declares (Object, Int32), the instance for String yields (String,
// Int32).
std::vector<Class*> ConstructorInfo::GetParameterClasses() const {
    std::vector<Class*> classes;
    if (m_Constructor == nullptr) return classes;
    // GetSharedBody returns the class itself unless it is a shared instance, so ordinary
    // constructors keep their Object parameters.
    bool shared = GetSharedBody(m_Class) != m_Class;
    for (const Type* parameter : m_Constructor->parameters) {
        if (shared && parameter->klass == Object::StaticClass())
            classes.push_back(m_Class->GetGenericArguments().front());
        else
            classes.push_back(parameter->klass);
    }
    return classes;
}

Ref<Object> ConstructorInfo::Invoke(const Ref<Array<Ref<Object>>>& arguments) {
    if (m_Constructor != nullptr) {
        // ArgumentSlots is not used here because it checks against the declared parameters, which
        // would let any object stand in for a shared instance's type argument.
        std::vector<Class*> classes = GetParameterClasses();
        int32_t given = arguments.IsNull() ? 0 : arguments->GetLength();
        if (given != static_cast<int32_t>(classes.size())) Throw<ArgumentException>("Parameter count mismatch.");
        std::vector<void*> slots(classes.size());
        for (int32_t i = 0; i < given; ++i) {
            Object* argument = arguments->Data()[i].Get();
            CheckValue(argument, classes[static_cast<std::size_t>(i)]);
            slots[static_cast<std::size_t>(i)] = argument;
        }
        // No object exists yet, so the type object of the class to build goes in the target's
        // place, and the call's result is the new object.
        return InvokeWrapped(m_Constructor, m_Class->GetSystemType(), slots.data());
    }
    // Without a constructor record, a null array and an empty one are both accepted.
    if (!arguments.IsNull() && arguments->GetLength() != 0) Throw<ArgumentException>("Parameter count mismatch.");
    Ref<Object> instance = m_Class->CreateInstance();
    if (instance.IsNull()) Throw<MissingMethodException>("Cannot create an instance of '" + m_Class->GetFullName() + "'.");
    // The default constructor runs outside InvokeWrapped and throws directly, so its exception is
    // wrapped here to look the same to callers. CreateInstance stays outside the try, so what it
    // throws is not wrapped.
    try {
        m_Class->RunDefaultConstructor(instance.Get());
    } catch (const ManagedException& thrown) {
        Throw(Ref<Exception>(New<TargetInvocationException>(String::FromUtf8("Exception has been thrown by the target of an invocation."),
                                                            thrown.GetException())));
    }
    return instance;
}

}  // namespace managed
