// The core library's built-in classes: the primitives, System.ValueType, System.Enum, System.Void,
// System.IntPtr, System.Type, System.Attribute; and RegisterCorlibClasses, which registers every
// class of this library.
#include <mutex>

#include "Platform/Managed/AppDomain.h"
#include "Platform/Managed/Array.h"
#include "Platform/Managed/Attribute.h"
#include "Platform/Managed/Delegate.h"
#include "Platform/Managed/Enumerator.h"
#include "Platform/Managed/Exception.h"
#include "Platform/Managed/IDisposable.h"
#include "Platform/Managed/IEnumerable.h"
#include "Platform/Managed/RuntimeType.h"
#include "Platform/Managed/StandardExceptions.h"
#include "Platform/Managed/String.h"

MANAGED_REGISTER(managed::RuntimeType, ::managed::kCorlibImageName, "System", "Type") { MANAGED_NATIVE_FIELD(m_Class); }
MANAGED_REGISTER(managed::Attribute, ::managed::kCorlibImageName, "System", "Attribute") { builder.Abstract(); }

namespace managed {

// A RuntimeType whose m_Class is null gives an empty string here instead of dereferencing the null
// pointer.
Ref<String> RuntimeType::ToString() { return String::FromUtf8(m_Class ? m_Class->GetFullName() : std::string()); }

namespace {
// Builds a class from explicit metadata, for the bases and System.Void below. The flags go on
// before RegisterClassInImage, so the class already carries them when the image receives it.
// Nothing here deletes the class or checks for an earlier one of the same name: each caller keeps
// the result in a function-local static, which limits it to one creation.
Class* CreateBuiltInClass(const char* nameSpace, const char* name, Class* parent, TypeCode code, uint32_t flags) {
    auto* klass = new Class(Image::Get(kCorlibImageName), nameSpace, name, parent, code);
    klass->AddFlags(flags);
    detail::RegisterClassInImage(klass, true);
    return klass;
}

template <class T>
Class* PrimitiveClass(const char* name, TypeCode code) {
    // Each instantiation of the template has its own static slot, so T is the key that keeps the
    // primitives apart. Two primitives built with the same T would share one slot, whatever names
    // and type codes they passed.
    static ClassSlot s_Slot;
    return s_Slot.Get<T>(kCorlibImageName, "System", name, code);
}
}  // namespace

namespace detail {
Class* ValueTypeBaseClass() {
    // System.Object's members name value types, which come back here: build it before the
    // guarded initialisation below so that the nested call finishes it instead of re-entering.
    Class* objectClass = Object::StaticClass();
    // If the call above came back into this function, the nested call has already run this
    // initialiser, and the outer call just reads the finished pointer. Entering the initialiser
    // again while it is still running would be undefined behaviour in C++.
    static Class* const s_Class =
        CreateBuiltInClass("System", "ValueType", objectClass, TypeCode::Class, kClassAbstract | kClassSerializable);
    return s_Class;
}

Class* EnumBaseClass() {
    // The parent is an argument of the initialiser, so asking for System.Enum first still builds
    // System.Object and System.ValueType before it.
    static Class* const s_Class =
        CreateBuiltInClass("System", "Enum", ValueTypeBaseClass(), TypeCode::Class, kClassAbstract | kClassSerializable);
    return s_Class;
}
}  // namespace detail

Class* VoidClass() {
    // Void hangs below System.ValueType like the primitives but has no C++ value type to key a
    // ClassSlot with, so it goes through CreateBuiltInClass and carries its own type code.
    static Class* const s_Class =
        CreateBuiltInClass("System", "Void", detail::ValueTypeBaseClass(), TypeCode::Void, kClassSealed);
    return s_Class;
}

// In this family of overloads the pointer only selects the function by its type; it is unnamed and
// never read, so a null pointer will do. For example, a const int32_t* leads to System.Int32.
// char16_t and uint16_t are distinct types in C++, which keeps System.Char and System.UInt16 apart
// although both are 16 bits wide.
Class* ClassOfValue(const bool*) { return PrimitiveClass<bool>("Boolean", TypeCode::Boolean); }
Class* ClassOfValue(const char16_t*) { return PrimitiveClass<char16_t>("Char", TypeCode::Char); }
Class* ClassOfValue(const int8_t*) { return PrimitiveClass<int8_t>("SByte", TypeCode::SByte); }
Class* ClassOfValue(const uint8_t*) { return PrimitiveClass<uint8_t>("Byte", TypeCode::Byte); }
Class* ClassOfValue(const int16_t*) { return PrimitiveClass<int16_t>("Int16", TypeCode::Int16); }
Class* ClassOfValue(const uint16_t*) { return PrimitiveClass<uint16_t>("UInt16", TypeCode::UInt16); }
Class* ClassOfValue(const int32_t*) { return PrimitiveClass<int32_t>("Int32", TypeCode::Int32); }
Class* ClassOfValue(const uint32_t*) { return PrimitiveClass<uint32_t>("UInt32", TypeCode::UInt32); }
Class* ClassOfValue(const int64_t*) { return PrimitiveClass<int64_t>("Int64", TypeCode::Int64); }
Class* ClassOfValue(const uint64_t*) { return PrimitiveClass<uint64_t>("UInt64", TypeCode::UInt64); }
Class* ClassOfValue(const float*) { return PrimitiveClass<float>("Single", TypeCode::Single); }
Class* ClassOfValue(const double*) { return PrimitiveClass<double>("Double", TypeCode::Double); }
// Keyed with void*, so it shares no slot with the integer primitives, and reached by name instead
// of through a ClassOfValue overload.
Class* IntPtrClass() { return PrimitiveClass<void*>("IntPtr", TypeCode::IntPtr); }

const std::vector<Class*>& RegisterCorlibClasses() {
    // The work lies in the calls themselves: evaluating each element makes sure that its class
    // exists. A braced list is evaluated from left to right, so System.Object and the value type
    // bases come before the primitives. The static runs this once, and later calls return the same
    // vector.
    static const std::vector<Class*> s_Classes = {
        Object::StaticClass(),
        detail::ValueTypeBaseClass(),
        detail::EnumBaseClass(),
        VoidClass(),
        ClassOf<bool>(), ClassOf<char16_t>(), ClassOf<int8_t>(), ClassOf<uint8_t>(), ClassOf<int16_t>(),
        ClassOf<uint16_t>(), ClassOf<int32_t>(), ClassOf<uint32_t>(), ClassOf<int64_t>(), ClassOf<uint64_t>(),
        ClassOf<float>(), ClassOf<double>(), IntPtrClass(),
        String::StaticClass(),
        ArrayBase::StaticClass(),
        RuntimeType::StaticClass(),
        Attribute::StaticClass(),
        Exception::StaticClass(),
        SystemException::StaticClass(),
        ArgumentException::StaticClass(),
        ArgumentNullException::StaticClass(),
        ArgumentOutOfRangeException::StaticClass(),
        NullReferenceException::StaticClass(),
        IndexOutOfRangeException::StaticClass(),
        InvalidCastException::StaticClass(),
        InvalidOperationException::StaticClass(),
        NotSupportedException::StaticClass(),
        OutOfMemoryException::StaticClass(),
        SecurityException::StaticClass(),
        ApplicationException::StaticClass(),
        FormatException::StaticClass(),
        ArithmeticException::StaticClass(),
        OverflowException::StaticClass(),
        DivideByZeroException::StaticClass(),
        NotImplementedException::StaticClass(),
        KeyNotFoundException::StaticClass(),
        ObjectDisposedException::StaticClass(),
        IOException::StaticClass(),
        FileNotFoundException::StaticClass(),
        DirectoryNotFoundException::StaticClass(),
        EndOfStreamException::StaticClass(),
        CryptographicException::StaticClass(),
        MulticastDelegate::StaticClass(),
        UnhandledExceptionEventArgs::StaticClass(),
        AppDomain::StaticClass(),
        IDisposable::StaticClass(),
        Enumerator::StaticClass(),
        IEnumerable::StaticClass(),
        CoroutineEnumerator::StaticClass(),
    };
    return s_Classes;
}

// Images live to the end of the process, so the one found first stays right across runtime
// restarts; list and exception checks ask for it on every call.
Image* GetCorlibImage() {
    // The comma operator runs the registration first and drops its result, then looks the image
    // up. The stored pointer therefore refers to an image whose built-in classes have already been
    // requested, whichever caller comes first.
    static Image* const s_Image = (RegisterCorlibClasses(), Image::Get(kCorlibImageName));
    return s_Image;
}

}  // namespace managed
