/*
 * Registers the exception classes and holds the helpers that raise them. The typed helpers build a
 * message and go through Throw, which makes sure there is an exception object and a stack trace,
 * then throws the C++ carrier ManagedException. Runtime checks such as casts, unboxing and null
 * receivers end in the same path, so they look alike to whoever catches them.
 */
#include "Platform/Managed/Exception.h"

#include "Platform/Managed/Boxing.h"
#include "Platform/Managed/Invocation.h"
#include "Platform/Managed/List.h"

MANAGED_REGISTER(managed::Exception, ::managed::kCorlibImageName, "System", "Exception")
{
    builder.Serializable();
    MANAGED_FIELD(m_Message).Private();
    MANAGED_FIELD(m_InnerException).Private();
    MANAGED_FIELD(m_StackTrace).Private();
    MANAGED_FIELD(m_HResult).Private();
    MANAGED_METHOD(get_Message).Virtual();
    MANAGED_METHOD(get_InnerException);
    MANAGED_METHOD(get_StackTrace);
    MANAGED_METHOD(get_HResult);
}

// Suits classes that add no fields or methods of their own: the C++ class name, as text, is also
// the registered name.
#define MANAGED_REGISTER_EXCEPTION(Name, Namespace) \
    MANAGED_REGISTER(managed::Name, ::managed::kCorlibImageName, Namespace, #Name) { builder.Serializable(); }

MANAGED_REGISTER_EXCEPTION(SystemException, "System")
MANAGED_REGISTER(managed::ArgumentException, ::managed::kCorlibImageName, "System", "ArgumentException")
{
    builder.Serializable();
    MANAGED_FIELD(m_ParamName).Private();
    MANAGED_METHOD(get_ParamName);
}
MANAGED_REGISTER_EXCEPTION(ArgumentNullException, "System")
MANAGED_REGISTER_EXCEPTION(ArgumentOutOfRangeException, "System")
MANAGED_REGISTER_EXCEPTION(NullReferenceException, "System")
MANAGED_REGISTER_EXCEPTION(IndexOutOfRangeException, "System")
MANAGED_REGISTER_EXCEPTION(InvalidCastException, "System")
MANAGED_REGISTER_EXCEPTION(InvalidOperationException, "System")
MANAGED_REGISTER_EXCEPTION(NotSupportedException, "System")
MANAGED_REGISTER_EXCEPTION(OutOfMemoryException, "System")
MANAGED_REGISTER_EXCEPTION(SecurityException, "System.Security")

namespace managed {

// The default text stands in for a null message only; a message that is present but empty is
// returned as it is.
Ref<String> Exception::get_Message() {
    if (m_Message.IsNull()) return String::FromUtf8("Exception of type '" + GetClass()->GetFullName() + "' was thrown.");
    return m_Message;
}

// Asks get_Message rather than the field, so an override's text shows. A class named N with
// message "x" gives "N: x"; an empty message leaves just "N", and the stack trace, if set, follows
// on a new line.
Ref<String> Exception::ToString() {
    std::string text = GetClass()->GetFullName();
    Ref<String> message = get_Message();
    if (message.Get() != nullptr && message->get_Length() > 0) text.append(": ").append(message->ToUtf8());
    if (m_StackTrace.Get() != nullptr) text.append("\n").append(m_StackTrace->ToUtf8());
    return String::FromUtf8(text);
}

void Throw(Ref<Exception> exception) {
    // Throwing null raises a NullReferenceException instead, so the carrier always holds an
    // object.
    if (exception.IsNull()) exception = New<NullReferenceException>();
    // An exception thrown again keeps the trace of its first throw.
    if (exception->m_StackTrace.IsNull()) exception->m_StackTrace = String::FromUtf8(FormatStackFrames(CaptureStackFrames()));
    throw ManagedException(std::move(exception));
}

Ref<Exception> CreateException(Class* exceptionClass, std::string_view message) {
    if (exceptionClass == nullptr || !exceptionClass->IsSubclassOf(Exception::StaticClass())) return {};
    // The downcast relies on the subclass check above. The new reference is taken before the
    // temporary returned by CreateInstance releases its own.
    Ref<Exception> exception(static_cast<Exception*>(exceptionClass->CreateInstance().Get()));
    if (exception.IsNull()) return {};
    // The message is written straight to the field because the instance was created without one.
    exception->m_Message = String::FromUtf8(message);
    return exception;
}

// The object must not be null, as its class is read for the message; the Cast templates let null
// pass before coming here.
void ThrowInvalidCast(const Object* object, const Class* target) {
    Throw<InvalidCastException>("Unable to cast object of type '" + object->GetClass()->GetFullName() + "' to type '" +
                                target->GetFullName() + "'.");
}

namespace {
constexpr const char* kNullReferenceMessage = "Object reference not set to an instance of an object";
}

// Unboxing null is a null reference error, not a failed cast, and the check also protects
// ThrowInvalidCast from a null object.
void ThrowInvalidUnbox(const Object* boxed, const Class* expected) {
    if (boxed == nullptr) Throw<NullReferenceException>(kNullReferenceMessage);
    ThrowInvalidCast(boxed, expected);
}

namespace detail {
void ThrowNullReceiver() { Throw<NullReferenceException>(kNullReferenceMessage); }
void ThrowNullDereference() { Throw<NullReferenceException>(kNullReferenceMessage); }

void ThrowMissingReference(const Object* object) {
    // The object chooses its own exception. If it gives none, one with an explicit message is
    // used, since get_Message would otherwise build its default text.
    Ref<Exception> exception = object->CreateMissingReferenceException();
    if (exception.IsNull()) exception = New<NullReferenceException>(String::FromUtf8(""));
    Throw(std::move(exception));
}

// A receiver that lacks the interface is reported as a failed cast to it.
void ThrowNotImplemented(const Object* receiver, const Class* interfaceClass) {
    ThrowInvalidCast(receiver, interfaceClass);
}

void ThrowArgumentTypeMismatch(const Object* argument, const Class* expected) {
    Throw<ArgumentException>("Object of type '" + argument->GetClass()->GetFullName() + "' cannot be converted to type '" +
                             expected->GetFullName() + "'.");
}

void ThrowCollectionModified() {
    Throw<InvalidOperationException>("Collection was modified; enumeration operation may not execute.");
}

void ThrowNegativeArrayLength() { Throw<ArgumentOutOfRangeException>("Array length must be non-negative."); }
}  // namespace detail

}  // namespace managed
