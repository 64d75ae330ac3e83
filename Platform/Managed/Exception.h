#pragma once
// System.Exception and the part of its hierarchy the runtime and the engine raise.
// Script code throws with Throw(): a C++ exception (ManagedException) carries the exception
// object up to the invocation that called into script code, which stores it in its out-slot.
#include <exception>
#include <string_view>

#include "Platform/Managed/Registration.h"
#include "Platform/Managed/String.h"

namespace managed {

class Exception : public Object {
    MANAGED_CLASS(Exception, Object)
public:
    Exception() = default;
    explicit Exception(Ref<String> message, Ref<Exception> innerException = {})
        : m_Message(std::move(message)), m_InnerException(std::move(innerException)) {}

    virtual Ref<String> get_Message();
    Ref<Exception> get_InnerException() { return m_InnerException; }
    Ref<String> get_StackTrace() { return m_StackTrace; }
    int32_t get_HResult() const { return m_HResult; }
    Ref<String> ToString() override;

    Ref<String> m_Message;
    Ref<Exception> m_InnerException;
    Ref<String> m_StackTrace;  // set when first thrown
    int32_t m_HResult = static_cast<int32_t>(0x80131500);
};

#define MANAGED_DECLARE_EXCEPTION(Name, Parent)   \
    class Name : public Parent {                  \
        MANAGED_CLASS(Name, Parent)               \
    public:                                       \
        using Parent::Parent;                     \
    };

MANAGED_DECLARE_EXCEPTION(SystemException, Exception)
// The argument exceptions also name the parameter at fault (null when none is named).
class ArgumentException : public SystemException {
    MANAGED_CLASS(ArgumentException, SystemException)
public:
    using SystemException::SystemException;
    ArgumentException(Ref<String> message, Ref<String> paramName, Ref<Exception> innerException = {})
        : SystemException(std::move(message), std::move(innerException)), m_ParamName(std::move(paramName)) {}

    Ref<String> get_ParamName() { return m_ParamName; }

    Ref<String> m_ParamName;
};
MANAGED_DECLARE_EXCEPTION(ArgumentNullException, ArgumentException)
MANAGED_DECLARE_EXCEPTION(ArgumentOutOfRangeException, ArgumentException)
MANAGED_DECLARE_EXCEPTION(NullReferenceException, SystemException)
MANAGED_DECLARE_EXCEPTION(IndexOutOfRangeException, SystemException)
MANAGED_DECLARE_EXCEPTION(InvalidCastException, SystemException)
MANAGED_DECLARE_EXCEPTION(InvalidOperationException, SystemException)
MANAGED_DECLARE_EXCEPTION(NotSupportedException, SystemException)
MANAGED_DECLARE_EXCEPTION(OutOfMemoryException, SystemException)
MANAGED_DECLARE_EXCEPTION(SecurityException, SystemException)

// The C++ carrier of a thrown script-level exception.
class ManagedException : public std::exception {
public:
    explicit ManagedException(Ref<Exception> exception) : m_Exception(std::move(exception)) {}
    const Ref<Exception>& GetException() const { return m_Exception; }
    const char* what() const noexcept override { return "script-level exception"; }

private:
    Ref<Exception> m_Exception;
};

// Throws a script-level exception; its stack trace is taken from the invocation frames now.
[[noreturn]] void Throw(Ref<Exception> exception);

template <class E>
[[noreturn]] void Throw(std::string_view message) {
    Throw(Ref<Exception>(New<E>(String::FromUtf8(message))));
}

// A new exception of a class (which must derive from System.Exception) with a message; null
// for other classes. No constructor of the class runs beyond the C++ one.
Ref<Exception> CreateException(Class* exceptionClass, std::string_view message);

// Strict cast: null passes; an object of another class throws InvalidCastException.
[[noreturn]] void ThrowInvalidCast(const Object* object, const Class* target);
template <class T, class U>
Ref<T> Cast(const Ref<U>& object) {
    if (object.IsNull()) return {};
    T* typed = detail::DynamicCast<T>(object.Get());
    if (typed == nullptr) ThrowInvalidCast(object.Get(), ClassOf<T>());
    return Ref<T>(typed);
}
// From a temporary (an internal call's result): the reference moves over.
template <class T, class U>
Ref<T> Cast(Ref<U>&& object) {
    if (object.IsNull()) return {};
    T* typed = detail::DynamicCast<T>(object.Get());
    if (typed == nullptr) ThrowInvalidCast(object.Get(), ClassOf<T>());
    object.Detach();
    return Ref<T>::Adopt(typed);
}

namespace detail {
// What a collection's enumerator throws when the collection changed under it.
[[noreturn]] void ThrowCollectionModified();
}  // namespace detail

}  // namespace managed
